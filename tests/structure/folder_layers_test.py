#!/usr/bin/python3
"""Checks folder_layers.py on small trees of its own: an include down the layers passes, one up
or sideways fails naming the file, the line and the folders allowed, and a folder the table
does not know fails."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import folder_layers  # noqa: E402


def run_on(files):
    """The script's status and output on a tree of these files."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            status = folder_layers.main(["folder_layers.py", root])
        return status, output.getvalue()


# name, files, what the output names (none: the tree passes)
CASES = [
    ("a folder includes itself and the ones below, directly or not",
     {"format/F.h": "", "core/C.h": '#include "format/F.h"\n',
      "scan/S.cpp": '#include "scan/S.h"\n#include "core/C.h"\n#include "format/F.h"\n#include "plot/P.h"\n',
      "app/A.cpp": '#include "res/R.h"\n#include "platform/W.h"\n#include "scan/S.h"\n#include "core/C.h"\n'},
     None),
    ("libraries, generated headers and includes of one word are not the tree's",
     {"core/C.cpp": '#include <vector>\n#include "RaftmereVersion.h"\n#include <toml++/toml.h>\n'
                    '#include "C.h"\n', "format/F.h": ""},
     None),
    ("the scan library includes the command line",
     {"scan/ScanThing.cpp": '#include "scan/ScanThing.h"\n\n#include "cli/Arguments.h"\n', "cli/Arguments.h": ""},
     'scan/ScanThing.cpp:3 includes "cli/Arguments.h": scan/ stands on core, format, plot, not cli/.'),
    ("core includes Qt's plot layer, in angle brackets",
     {"core/deep/Thing.h": "#pragma once\n#  include <plot/Curve.h>\n", "plot/Curve.h": ""},
     'core/deep/Thing.h:2 includes "plot/Curve.h": core/ stands on format, not plot/.'),
    ("a face includes another face",
     {"python/Bindings.cpp": '#include "app/CMainFrame.h"\n', "app/CMainFrame.h": ""},
     'python/Bindings.cpp:1 includes "app/CMainFrame.h"'),
    ("the window framework includes the resources above it",
     {"platform/View.cpp": '#include "res/Images.h"\n', "res/Images.h": ""},
     'platform/View.cpp:1 includes "res/Images.h": platform/ stands on format, not res/.'),
    ("the program includes a test",
     {"cli/main.cpp": '#include "tests/support/TestFiles.h"\n', "tests/support/TestFiles.h": '#include "app/A.h"\n'},
     'cli/main.cpp:1 includes "tests/support/TestFiles.h"'),
    ("a new folder of sources with no line in the table",
     {"net/Socket.cpp": '#include "core/C.h"\n'},
     "net/ holds sources but has no line in the table"),
]


class FolderLayersTest(unittest.TestCase):
    def test_cases(self):
        for name, files, named in CASES:
            with self.subTest(name):
                status, output = run_on(files)
                if named is None:
                    self.assertEqual((status, output), (0, ""))
                else:
                    self.assertEqual(status, 1, output)
                    self.assertIn(named, output)

    def test_the_table_names_only_its_own_folders(self):
        for folder, lower in folder_layers.STANDS_ON.items():
            for name in lower:
                self.assertIn(name, folder_layers.STANDS_ON, f"{folder} stands on {name}, which has no line")
                self.assertNotIn(folder, folder_layers.allowed_folders(name), f"{folder} and {name} stand on each other")


if __name__ == "__main__":
    unittest.main()
