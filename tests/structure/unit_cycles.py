#!/usr/bin/python3
"""Fails when the units of the source tree include each other in a cycle.

A unit is a header and the .cpp files that implement it: platform/View.h with
platform/View.cpp, or bars/SystemLockState.h with SystemLockStateX11.cpp and
SystemLockStateWindows.cpp (a .cpp joins the header of its folder whose name is
the longest prefix of its own, followed by a capitalised word or a digit). Unit
A depends on unit B when a file of A includes B's header with #include "...".

The one cycle the program's design asks for is CMainFrame/CRaftmereApp (theApp);
any other strongly connected set of units is reported with the includes that
close it, and the script exits with status 1.

    unit_cycles.py [ROOT]     ROOT defaults to the repository this script is in
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".mm")
HEADER_SUFFIXES = (".h", ".hpp")
ALLOWED_CYCLES = [frozenset({"app/CMainFrame", "app/CRaftmereApp"})]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def is_build_tree(directory, names):
    return "CMakeCache.txt" in names or os.path.basename(directory).startswith(".")


def source_files(root):
    """Every source file under root, as a path relative to root with '/'."""
    found = []
    for directory, subdirectories, names in os.walk(root):
        subdirectories[:] = sorted(
            name for name in subdirectories
            if not name.startswith(".")
            and not os.path.isfile(os.path.join(directory, name, "CMakeCache.txt")))
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.relpath(os.path.join(directory, name), root)
                found.append(path.replace(os.sep, "/"))
    return found


def stem(path):
    return os.path.splitext(path)[0]


def unit_of_files(files):
    """Maps each file to its unit's name (the header's path without suffix)."""
    headers = {stem(path) for path in files if path.endswith(HEADER_SUFFIXES)}
    units = {}
    for path in files:
        name = stem(path)
        if path.endswith(HEADER_SUFFIXES) or name in headers:
            units[path] = name
            continue
        candidates = [header for header in headers
                      if name.startswith(header) and len(name) > len(header)
                      and "/" not in name[len(header):]
                      and (name[len(header)].isupper() or name[len(header)].isdigit())]
        units[path] = max(candidates, key=len) if candidates else name
    return units


def resolve(including_file, included, known):
    """The tree file an #include "..." names: beside the including file, else from the root."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), included))
    beside = beside.replace(os.sep, "/")
    if beside in known:
        return beside
    from_root = os.path.normpath(included).replace(os.sep, "/")
    return from_root if from_root in known else None


def unit_graph(root):
    """Returns {unit: {unit it depends on: [(including file, included file), ...]}}."""
    files = source_files(root)
    units = unit_of_files(files)
    known = set(files)
    graph = {unit: {} for unit in units.values()}
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
        for included in INCLUDE.findall(text):
            target = resolve(path, included, known)
            if target is None:
                continue  # generated (moc output, the version header) or outside the tree
            if units[target] != units[path]:
                graph[units[path]].setdefault(units[target], []).append((path, target))
    return graph


def strongly_connected_sets(graph):
    """Tarjan's algorithm without recursion; yields the sets of more than one unit."""
    index, lowlink, on_stack, stack, sets = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = lowlink[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = lowlink[successor] = counter
                    counter += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(graph[successor]))))
                    advanced = True
                    break
                if successor in on_stack:
                    lowlink[unit] = min(lowlink[unit], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                lowlink[parent] = min(lowlink[parent], lowlink[unit])
            if lowlink[unit] == index[unit]:
                members = set()
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.add(member)
                    if member == unit:
                        break
                if len(members) > 1:
                    sets.append(frozenset(members))
    return sorted(sets, key=lambda members: sorted(members))


def describe(members, graph):
    lines = ["%d units: %s" % (len(members), ", ".join(sorted(members)))]
    for unit in sorted(members):
        for target in sorted(set(graph[unit]) & members):
            for including, included in graph[unit][target]:
                lines.append("    %s -> %s  (%s includes %s)" % (unit, target, including, included))
    return "\n".join(lines)


def main(arguments):
    if len(arguments) > 2:
        sys.stderr.write("usage: unit_cycles.py [ROOT]\n")
        return 2
    root = arguments[1] if len(arguments) == 2 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    if not os.path.isdir(root):
        sys.stderr.write("unit_cycles.py: %s is not a directory; give the repository's root\n" % root)
        return 2
    graph = unit_graph(root)
    if not graph:
        sys.stderr.write("unit_cycles.py: no source files under %s; give the repository's root\n" % root)
        return 2
    cycles = strongly_connected_sets(graph)
    forbidden = [members for members in cycles if members not in ALLOWED_CYCLES]
    print("%d units, %d include cycles between units" % (len(graph), len(cycles)))
    for members in cycles:
        verdict = "allowed" if members in ALLOWED_CYCLES else "NOT ALLOWED"
        print("%s cycle of %s" % (verdict, describe(members, graph)))
    if forbidden:
        print("%d include cycle(s) between units besides %s; hand the dependency down "
              "(a constructor argument, an interface) instead of including the unit above"
              % (len(forbidden), " and ".join("/".join(sorted(c)) for c in ALLOWED_CYCLES)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
