#!/usr/bin/python3
"""Writes the figures that bench/speed_table.sh collected into the speed table of a page: the
part of the page between its two marks is replaced, the rest is kept byte for byte.

Usage: speed_table.py PARTS_DIR PAGE
PARTS_DIR holds, for each part in the order run, NN.title (the part's heading), NN.load
(/proc/loadavg before it), and NN.json (Google Benchmark's JSON) or NN.txt (lines of
"SIDE x SIDE: KIB KiB peak resident, S s wall" from bench/sweep_memory.sh); started and ended
hold the times of the run.
"""

import json
import sys
from pathlib import Path

BEGIN = "<!-- speed table: written by bench/speed_table.sh from here to the end mark -->"
END = "<!-- end of the speed table -->"

# What Google Benchmark writes for every entry; the rest are the benchmark's own counters.
STANDARD_FIELDS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
    "aggregate_name", "aggregate_unit", "error_occurred", "error_message", "label",
}


def figure(value):
    """Three significant digits, as the page's figures are given; whole numbers from 100 on."""
    return f"{value:.0f}" if abs(value) >= 100 else f"{value:.3g}"


def benchmark_rows(data):
    """(benchmark, wall, processor, counters) of each benchmark; of repeated ones, the median."""
    entries = data.get("benchmarks", [])
    repeated = {entry["run_name"] for entry in entries if entry.get("run_type") == "aggregate"}
    rows = []
    for entry in entries:
        if entry.get("error_occurred"):
            rows.append((entry["name"], "failed: " + entry.get("error_message", ""), "", ""))
            continue
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") != "median":
                continue
            name = entry["run_name"] + " (median)"
        elif entry["run_name"] in repeated:
            continue
        else:
            name = entry["name"]
        unit = entry.get("time_unit", "ns")
        counters = ", ".join(f"{key} {figure(value)}" for key, value in entry.items()
                             if key not in STANDARD_FIELDS and isinstance(value, (int, float)))
        rows.append((name, f"{figure(entry['real_time'])} {unit}", f"{figure(entry['cpu_time'])} {unit}", counters))
    return rows


def memory_rows(text):
    """(run, wall, processor, peak memory) of each line of sweep_memory.sh."""
    rows = []
    for line in text.splitlines():
        lattice, _, rest = line.partition(": ")
        kib, _, wall = rest.partition(" KiB peak resident, ")
        rows.append((f"`raftmere-sim`, {lattice}", wall.replace(" wall", ""), "", f"{int(kib) / 1024:.0f} MiB peak resident"))
    return rows


def section(parts):
    """The table of the run in parts/, between the marks."""
    started = (parts / "started").read_text().strip()
    ended = (parts / "ended").read_text().strip()
    lines = [BEGIN, "",
             f"Taken from {started} to {ended} UTC; the load is the one-minute load average before each part.",
             "",
             "| Part | Benchmark | Wall | Processor | Counters | Load |",
             "|---|---|---|---|---|---|"]
    for title in sorted(parts.glob("*.title")):
        part = title.with_suffix("")
        load = (part.with_suffix(".load")).read_text().split()[0]
        if part.with_suffix(".json").exists():
            rows = benchmark_rows(json.loads(part.with_suffix(".json").read_text()))
        else:
            rows = memory_rows(part.with_suffix(".txt").read_text())
        heading = title.read_text().strip()
        for index, (name, wall, processor, counters) in enumerate(rows):
            lines.append(f"| {heading if index == 0 else ''} | {name} | {wall} | {processor} | {counters} | "
                         f"{load if index == 0 else ''} |")
    lines += ["", END]
    return "\n".join(lines)


def main(parts, page):
    text = page.read_text(encoding="utf-8")
    if text.count(BEGIN) != 1 or text.count(END) != 1 or text.index(BEGIN) > text.index(END):
        print(f"{page}: the speed table's marks are missing or out of order:\n  {BEGIN}\n  {END}", file=sys.stderr)
        return 1
    before, rest = text.split(BEGIN)
    _, after = rest.split(END)
    replaced = page.with_name(page.name + ".new")
    replaced.write_text(before + section(parts) + after, encoding="utf-8")
    replaced.replace(page)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(Path(sys.argv[1]), Path(sys.argv[2])))
