#!/usr/bin/python3
"""q_object.py finds the QObject classes without Q_OBJECT, and only those, in small trees."""

import contextlib
import io
import tempfile
import unittest
from pathlib import Path

import q_object

# A stand-in for Qt's headers: QWidget is a QObject, QPaintDevice and the event filter are not.
QT_HEADERS = {
    "QtCore/qobject.h": "class Q_CORE_EXPORT QObject\n{\n    Q_OBJECT\n};\n",
    "QtCore/qabstractnativeeventfilter.h": "class Q_CORE_EXPORT QAbstractNativeEventFilter\n{\n};\n",
    "QtGui/qpaintdevice.h": "class Q_GUI_EXPORT QPaintDevice\n{\n};\n",
    "QtWidgets/qwidget.h": "class Q_WIDGETS_EXPORT QWidget : public QObject, public QPaintDevice\n{\n    Q_OBJECT\n};\n",
    "QtWidgets/qdialog.h": "class Q_WIDGETS_EXPORT QDialog : public QWidget\n{\n    Q_OBJECT\n};\n",
}

CASES = [
    # (name, sources, classes reported)
    ("a page that declares it", {"Page.h": "class Page : public QWidget {\n    Q_OBJECT\npublic:\n};\n"}, []),
    ("a page that does not", {"Page.h": "class Page : public QWidget {\npublic:\n    Page();\n};\n"}, ["Page"]),
    ("through Qt's own classes", {"Box.h": "class Box final : public QDialog {\n};\n"}, ["Box"]),
    ("through one of ours, in another file",
     {"Base.h": "class Base : public QWidget {\n    Q_OBJECT\n};\n",
      "sub/Derived.h": "namespace ui {\nclass Derived : public ::Base, private Helper<int, 2> {\n};\n}\n"},
     ["Derived"]),
    ("a class in a source file, second base",
     {"Watch.cpp": "class Watch : public QAbstractNativeEventFilter, public QObject {\n};\n"}, ["Watch"]),
    ("classes that are not QObjects",
     {"Plain.h": "class Filter : public QAbstractNativeEventFilter {\n};\n"
                 "class Device : public QPaintDevice {\n};\n"
                 "enum class Kind : int { A };\n"
                 "struct Point { int x; };\n"}, []),
    ("Q_OBJECT only in a nested class or a comment",
     {"Nested.h": "class Outer : public QWidget {\n    // Q_OBJECT\n    class Inner : public QObject {\n"
                  "        Q_OBJECT\n    };\n    void f() { const char* s = \"Q_OBJECT\"; }\n};\n"},
     ["Outer"]),
    ("a mention in a comment or a string is no class",
     {"Text.cpp": "// class Fake : public QWidget {\nconst char* t = \"class Fake : public QWidget {\";\n"}, []),
]


class QObjectCheckTest(unittest.TestCase):
    def check(self, sources):
        with tempfile.TemporaryDirectory() as root:
            for relative, text in {**{"qt/" + k: v for k, v in QT_HEADERS.items()},
                                   **{"src/" + k: v for k, v in sources.items()}}.items():
                path = Path(root, relative)
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            output = io.StringIO()
            with contextlib.redirect_stdout(output):
                status = q_object.main(str(Path(root, "qt")), [str(Path(root, "src"))])
            return status, output.getvalue()

    def test_cases(self):
        for name, sources, reported in CASES:
            with self.subTest(name):
                status, output = self.check(sources)
                self.assertEqual(status, 1 if reported else 0, output)
                named = [line.split("class ")[1].split()[0] for line in output.splitlines()]
                self.assertEqual(named, reported, output)
                for line in output.splitlines():
                    self.assertRegex(line, r"^\S+:\d+: class \w+ derives from QObject but does not declare Q_OBJECT$")

    def test_the_report_gives_file_and_line(self):
        _, output = self.check({"deep/Page.h": "// A page.\n\nclass Page : public QWidget {\n};\n"})
        self.assertIn("/deep/Page.h:3: class Page", output)

    def test_without_qt_headers_it_refuses_instead_of_passing(self):
        with tempfile.TemporaryDirectory() as empty:
            with contextlib.redirect_stderr(io.StringIO()) as error:
                self.assertEqual(q_object.main(empty, [empty]), 2)
            self.assertIn("no Qt headers", error.getvalue())


if __name__ == "__main__":
    unittest.main()
