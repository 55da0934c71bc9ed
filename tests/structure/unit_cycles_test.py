#!/usr/bin/python3
"""Checks unit_cycles.py on small trees of its own: which files make a unit, which includes
count, and that a cycle fails naming its units while the allowed one passes."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unit_cycles  # noqa: E402


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


def run_on(files):
    """The script's status and output on a tree of these files."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            status = unit_cycles.main(["unit_cycles.py", root])
        return status, output.getvalue()


def include(path):
    return '#include "%s"\n' % path


# name, files, the units of the cycle reported (none: the tree passes)
CASES = [
    ("a header-only chain", {
        "a/A.h": include("a/B.h"), "a/B.h": include("a/C.h"), "a/C.h": "",
    }, None),
    ("two .cpp files using each other's header", {
        "a/A.h": "", "a/A.cpp": include("a/A.h") + include("a/B.h"),
        "a/B.h": "", "a/B.cpp": include("b/../a/B.h") + include("a/A.h"),
    }, ["a/A", "a/B"]),
    ("a cycle closed by a system's own source of the unit", {
        "p/Lock.h": include("p/Key.h"), "p/LockX11.cpp": include("p/Lock.h"),
        "p/Key.h": "", "p/Key.cpp": include("p/Key.h") + include("p/Lock.h"),
    }, ["p/Key", "p/Lock"]),
    ("a name that only begins like a header's is a unit of its own", {
        "v/View.h": "", "v/Viewer.cpp": include("v/Tool.h"),
        "v/Tool.h": "", "v/Tool.cpp": include("v/View.h"),
    }, None),
    ("three units through an include beside the file", {
        "x/One.h": include("Two.h"), "x/Two.h": "", "x/Two.cpp": include("x/Three.h"),
        "x/Three.h": "", "x/Three.cpp": include("One.h"),
    }, ["x/One", "x/Three", "x/Two"]),
    ("the frame and the application", {
        "app/CMainFrame.h": "", "app/CMainFrame.cpp": include("app/CRaftmereApp.h"),
        "app/CRaftmereApp.h": "", "app/CRaftmereApp.cpp": include("app/CMainFrame.h"),
    }, None),
    ("a build tree and generated files are not read", {
        "a/A.h": include("a/B.h") + include("moc_A.cpp"), "a/B.h": "",
        "build/CMakeCache.txt": "", "build/a/B.h": include("a/A.h"),
    }, None),
]


class UnitCyclesTest(unittest.TestCase):
    def test_cases(self):
        for name, files, cycle in CASES:
            with self.subTest(name):
                status, output = run_on(files)
                if cycle is None:
                    self.assertEqual(status, 0, output)
                    self.assertNotIn("NOT ALLOWED", output)
                else:
                    self.assertEqual(status, 1, output)
                    self.assertIn("NOT ALLOWED cycle of %d units: %s" % (len(cycle), ", ".join(cycle)), output)

    def test_the_allowed_pair_with_a_third_unit_is_refused(self):
        status, output = run_on({
            "app/CMainFrame.h": "", "app/CMainFrame.cpp": include("app/CRaftmereApp.h"),
            "app/CRaftmereApp.h": "", "app/CRaftmereApp.cpp": include("app/Pane.h"),
            "app/Pane.h": "", "app/Pane.cpp": include("app/CMainFrame.h"),
        })
        self.assertEqual(status, 1, output)
        self.assertIn("app/CMainFrame, app/CRaftmereApp, app/Pane", output)

    def test_the_include_that_closes_a_cycle_is_named(self):
        status, output = run_on({
            "a/A.h": "", "a/A.cpp": include("a/B.h"), "a/B.h": "", "a/B.cpp": include("a/A.h"),
        })
        self.assertEqual(status, 1)
        self.assertIn("a/A -> a/B  (a/A.cpp includes a/B.h)", output)
        self.assertIn("a/B -> a/A  (a/B.cpp includes a/A.h)", output)

    def test_a_root_without_sources_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                self.assertEqual(unit_cycles.main(["unit_cycles.py", root]), 2)
                self.assertEqual(unit_cycles.main(["unit_cycles.py", os.path.join(root, "missing")]), 2)
            self.assertIn("no source files under", errors.getvalue())
            self.assertIn("is not a directory", errors.getvalue())


if __name__ == "__main__":
    unittest.main()
