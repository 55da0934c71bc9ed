#!/usr/bin/python3
"""Fails when a folder of the program includes a folder it may not stand on.

The program is built in layers. A folder's sources may include its own headers
and those of the folders it stands on, directly or through another (a folder on
core may include format too); never one above it or beside it. Every
#include "folder/..." and #include <folder/...> whose first part is a folder of
the repository is checked; includes of libraries and of generated headers
("RaftmereVersion.h") are not. Tests, benchmarks, examples and fuzz targets sit
on top of everything and are not checked.

    folder_layers.py [ROOT]     ROOT defaults to the repository this script is in
"""

import os
import re
import sys

# Which folders each folder stands on. Read upwards: format is the bottom; the
# desktop program, the command-line tool and the Python module are the faces on top.
STANDS_ON = {
    "format": [],                               # printf-style formatting in the C locale
    "core": ["format"],                         # the simulation; never Qt
    "oracle": ["core"],                         # the reference model the tests compare with
    "render": ["core"],                         # pictures of a lattice
    "plot": [],                                 # curves and panels, on Qt alone
    "scan": ["core", "plot"],                   # parameter scans as a library: no command line
    "platform": ["format"],                     # the window framework on Qt (DDX formats numbers)
    "res": ["platform"],                        # the desktop program's resources
    "cli": ["oracle", "render", "scan"],        # face: raftmere-sim
    "python": ["oracle", "render", "scan"],     # face: the module raftmere
    "app": ["oracle", "render", "scan", "res"], # face: the desktop program
}

# Folders on top of the program, free to include any of it.
UNCHECKED = {"tests", "bench", "examples", "fuzz", "sanitizers"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".mm")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*["<]([^">]+)[">]', re.MULTILINE)


def allowed_folders(folder):
    """The folder itself and every folder it stands on, directly or not."""
    allowed, pending = {folder}, list(STANDS_ON[folder])
    while pending:
        lower = pending.pop()
        if lower not in allowed:
            allowed.add(lower)
            pending.extend(STANDS_ON[lower])
    return allowed


def top_folders(root):
    return sorted(name for name in os.listdir(root)
                  if os.path.isdir(os.path.join(root, name)) and not name.startswith(".")
                  and not os.path.isfile(os.path.join(root, name, "CMakeCache.txt")))


def source_files(root, folder):
    found = []
    for directory, subdirectories, names in os.walk(os.path.join(root, folder)):
        subdirectories[:] = sorted(name for name in subdirectories if not name.startswith("."))
        found.extend(os.path.join(directory, name) for name in sorted(names) if name.endswith(SOURCE_SUFFIXES))
    return found


def problems(root):
    """Every include that crosses the layers the wrong way, and every folder of sources the table lacks."""
    folders = top_folders(root)
    found = []
    for folder in folders:
        files = source_files(root, folder)
        if folder in UNCHECKED or not files:
            continue
        if folder not in STANDS_ON:
            found.append(f"{folder}/ holds sources but has no line in the table of folder_layers.py: "
                         "say which folders it stands on.")
            continue
        allowed = allowed_folders(folder)
        for path in files:
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read()
            for match in INCLUDE.finditer(text):
                included = match.group(1)
                first = included.split("/")[0]
                if "/" in included and first in folders and first not in allowed:
                    line = text.count("\n", 0, match.start()) + 1
                    shown = os.path.relpath(path, root).replace(os.sep, "/")
                    found.append(f"{shown}:{line} includes \"{included}\": {folder}/ stands on "
                                 f"{', '.join(sorted(allowed - {folder})) or 'no other folder'}, not {first}/.")
    return found


def main(arguments):
    root = arguments[1] if len(arguments) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    found = problems(root)
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} include(s) go against the folders' layers (the table STANDS_ON in folder_layers.py).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
