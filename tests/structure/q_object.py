#!/usr/bin/python3
"""Every class that derives from QObject, directly or through Qt's classes or ours, declares
Q_OBJECT. Without it qobject_cast, the meta-object's class name, and signals and slots of its own
silently fall back to the nearest base that has one.

Usage: q_object.py QT_HEADERS SOURCE_DIR...
QT_HEADERS is Qt's include folder (the one holding QtCore/); it tells which Qt classes are
QObjects. Exits 1 naming each class (file and line) that lacks Q_OBJECT.
"""

import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
# class Name : bases {   (not enum class; the name may follow export macros or attributes)
CLASS_HEAD = re.compile(r"(?<![\w:])(?<!enum )(?:class|struct)\s+(?:[A-Z_][A-Z0-9_]*\s+)*(\w+)\s*(?:final\s*)?:(?!:)\s*([^{};()]*)\{")
QT_CLASS_HEAD = re.compile(r"\bclass\s+(?:Q_\w+_EXPORT\s+)?(Q\w+)\s*(?:final\s*)?:(?!:)\s*([^{};()]*)\{")


def strip_comments_and_strings(text):
    """The text with comments and string and character literals blanked (newlines kept, so
    offsets still give line numbers)."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                         re.S)
    return pattern.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def base_names(base_list):
    """The simple names of the bases in "public QWidget, private ns::Helper<int>"."""
    depth, parts, current = 0, [], ""
    for char in base_list:
        if char == "<":
            depth += 1
        elif char == ">":
            depth -= 1
        elif char == "," and depth == 0:
            parts.append(current)
            current = ""
            continue
        if depth == 0 and char not in "<>":
            current += char
    parts.append(current)
    names = []
    for part in parts:
        words = [w for w in part.split() if w not in {"public", "protected", "private", "virtual"}]
        if words:
            names.append(words[-1].split("::")[-1])
    return names


def own_body(text, open_brace):
    """The class body from its opening brace, nested braces (member functions, nested classes)
    left out."""
    depth, kept = 0, []
    for index in range(open_brace, len(text)):
        char = text[index]
        if char == "{":
            depth += 1
        elif char == "}":
            depth -= 1
            if depth == 0:
                break
        elif depth == 1:
            kept.append(char)
    return "".join(kept)


def qt_qobject_classes(qt_headers):
    """The Qt classes that are QObjects, from the bases their headers declare."""
    bases = {}
    for header in Path(qt_headers).glob("Qt*/q*.h"):
        text = strip_comments_and_strings(header.read_text(errors="replace"))
        for match in QT_CLASS_HEAD.finditer(text):
            bases.setdefault(match.group(1), base_names(match.group(2)))
    return derived_from({"QObject"}, bases)


def derived_from(roots, bases):
    """roots and every class whose bases lead to one of them."""
    found = set(roots)
    grew = True
    while grew:
        grew = False
        for name, its_bases in bases.items():
            if name not in found and any(base in found for base in its_bases):
                found.add(name)
                grew = True
    return found


def our_classes(source_dirs):
    """(name, bases, has Q_OBJECT, file, line) of every class with bases defined in the sources."""
    classes = []
    for directory in source_dirs:
        for path in sorted(Path(directory).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            text = strip_comments_and_strings(path.read_text(errors="replace"))
            for match in CLASS_HEAD.finditer(text):
                body = own_body(text, match.end() - 1)
                line = text.count("\n", 0, match.start()) + 1
                classes.append((match.group(1), base_names(match.group(2)), "Q_OBJECT" in body.split(), path, line))
    return classes


def main(qt_headers, source_dirs):
    qobjects = qt_qobject_classes(qt_headers)
    if "QWidget" not in qobjects:
        print(f"q_object.py: no Qt headers under {qt_headers} (QWidget not found)", file=sys.stderr)
        return 2
    classes = our_classes(source_dirs)
    ours = {}
    for name, bases, _, _, _ in classes:
        ours.setdefault(name, []).extend(bases)
    qobjects = derived_from(qobjects, ours)
    missing = [(path, line, name) for name, bases, declared, path, line in classes
               if not declared and any(base in qobjects for base in bases)]
    for path, line, name in missing:
        print(f"{path}:{line}: class {name} derives from QObject but does not declare Q_OBJECT")
    return 1 if missing else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
