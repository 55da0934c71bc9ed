#!/usr/bin/python3
"""doc_links.py finds the links that lead nowhere, and only those, in a small manual."""

import contextlib
import io
import tempfile
import unittest
from pathlib import Path

import doc_links

PAGES = {
    "docs/scans.md": "# Parameter scans\n\n## Plots\n\n## Plots\n\n## `runs.csv` and the summary\n\n"
                     "## 結果 pane (Japanese)\n",
    "docs/picture.png": "",
    "examples/notebook.ipynb": "{}",
}

CASES = [
    # (name, README's text, targets reported)
    ("a page", "[scans](docs/scans.md)\n", []),
    ("a missing page", "[scans](docs/scan.md)\n", ["docs/scan.md"]),
    ("an image", "![picture](docs/picture.png)\n", []),
    ("a missing image", "![picture](docs/missing.png)\n", ["docs/missing.png"]),
    ("a folder and a file outside docs", "[docs](docs/) and [notebook](examples/notebook.ipynb)\n", []),
    ("anchors of another page", "[a](docs/scans.md#plots) [b](docs/scans.md#plots-1) "
                                "[c](docs/scans.md#runscsv-and-the-summary) [d](docs/scans.md#結果-pane-japanese)\n", []),
    ("an anchor that is not there", "[a](docs/scans.md#plot) [b](docs/scans.md#plots-2)\n",
     ["docs/scans.md#plot", "docs/scans.md#plots-2"]),
    ("an anchor of this page", "# Raftmere\n\n## Developing\n\n[d](#developing) [x](#testing)\n", ["#testing"]),
    ("an anchor into no page", "[p](docs/picture.png#top)\n", ["docs/picture.png#top"]),
    ("a reference definition", "[scans][s]\n\n[s]: docs/nowhere.md\n", ["docs/nowhere.md"]),
    ("other sites are not followed", "[site](https://example.org/x) <mailto:someone@example.org>\n", []),
    ("code is no link", "```\n[a](docs/none.md)\n```\n\n`[b](docs/none.md)`\n\n~~~\n# [c](x.md)\n~~~\n", []),
    ("a heading inside code is no anchor", "```\n# Hidden\n```\n\n[h](#hidden)\n", ["#hidden"]),
]


class DocLinksTest(unittest.TestCase):
    def check(self, readme):
        with tempfile.TemporaryDirectory() as root:
            for relative, text in {**PAGES, "README.md": readme}.items():
                path = Path(root, relative)
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text, encoding="utf-8")
            output = io.StringIO()
            with contextlib.redirect_stdout(output):
                status = doc_links.main([str(Path(root, "README.md"))])
            return status, output.getvalue()

    def test_cases(self):
        for name, readme, reported in CASES:
            with self.subTest(name):
                status, output = self.check(readme)
                self.assertEqual(status, 1 if reported else 0, output)
                named = [line.split("the link (")[1].split(")")[0] for line in output.splitlines()]
                self.assertEqual(named, reported, output)

    def test_the_report_gives_file_and_line(self):
        _, output = self.check("# Raftmere\n\nText.\n[scans](docs/gone.md)\n")
        self.assertRegex(output, r"README\.md:4: the link \(docs/gone\.md\) leads nowhere: docs/gone\.md does not exist")

    def test_a_missing_page_to_check_fails(self):
        with contextlib.redirect_stderr(io.StringIO()):
            self.assertEqual(doc_links.main(["/nonexistent/README.md"]), 1)


if __name__ == "__main__":
    unittest.main()
