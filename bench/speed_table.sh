#!/usr/bin/env bash
# The speed table of docs/performance.md: every figure in one run, with the machine's load before
# each part, written into the page between its marks (bench/speed_table.py); the benchmarks'
# own lines go to standard output as they come. Run by hand after a build; takes some minutes:
#   bench/speed_table.sh [build directory] [page]
set -euo pipefail
here=$(dirname "$0")
bin=$(realpath "${1:-$here/../build}")/bin
page=$(realpath "${2:-$here/../docs/performance.md}")
parts=$(mktemp -d)
trap 'rm -rf "$parts"' EXIT
aggregates=(--benchmark_repetitions=7 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)

# part TITLE: starts the next part: its title and the load before it, as files of the part.
n=0
part() {
  n=$((n + 1))
  id=$(printf '%s/%02d' "$parts" "$n")
  echo "$1" >"$id.title"
  cut -d' ' -f1-3 /proc/loadavg >"$id.load"
  echo "# load: $(cat "$id.load")"
  echo "## $1"
}
# The part's benchmark results as JSON, beside the console's lines.
json() { echo "--benchmark_out=$id.json" --benchmark_out_format=json; }

date -u '+%Y-%m-%d %H:%M' >"$parts/started"
part "Default sweep on 2 and 1 threads, and the floor (medians of 7, interleaved)"
"$bin/sweep_benchmark" --benchmark_filter='DefaultSweep|SweepFloor' "${aggregates[@]}" $(json) | grep -E 'median|Benchmark'
part "The default sweep against its floor, timed in turn (medians of 15), and the placements alone"
"$bin/sweep_benchmark" --benchmark_filter='SweepAgainstFloor|SweepPlacements' $(json) | grep -E 'Sweep'
part "The literal algorithm, once"
"$bin/sweep_benchmark" --benchmark_filter='LiteralSweep' $(json) | grep -E 'Literal'
part "Lattices from 500 to 16000 (per_point: time per point and composition)"
"$bin/sweep_benchmark" --benchmark_filter='ScaledSweep' $(json) | grep -E 'Scaled'
part "16000 x 16000 against 2000 x 2000 per point, timed in turn (medians of 3)"
"$bin/sweep_benchmark" --benchmark_filter='LargeAgainstDefault' $(json) | grep -E 'Large'
part "Peak memory and wall time of raftmere-sim"
RAFTMERE_SIM="$bin/raftmere-sim" "$here/sweep_memory.sh" 500 1000 2000 4000 8000 16000 2>&1 | tee "$id.txt"
part "The 2000 x 2000 picture (medians of 7)"
QT_QPA_PLATFORM=offscreen "$bin/lattice_picture_benchmark" --benchmark_filter=ImageSurface "${aggregates[@]}" $(json) |
  grep median
part "The same picture drawn with QPainter ellipses"
QT_QPA_PLATFORM=offscreen "$bin/lattice_picture_benchmark" --benchmark_filter=PainterDrawEllipse $(json) | grep Painter
part "The desktop program from R to the closing box, against the command line (medians of 10)"
"$bin/desktop_run_benchmark" --benchmark_filter='DesktopSweep/|CommandLine' $(json) 2>/dev/null | grep -E 'median|mean'
part "The same on an X server (Xvfb with a window manager): R sent through the server, to the box mapped"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
  'openbox >/dev/null 2>&1 & sleep 1; exec "$0" "$@"' "$bin/desktop_run_benchmark" --benchmark_filter="OnX|CommandLine" \
  $(json) 2>/dev/null | grep -E 'median|mean'
echo "# load: $(cut -d' ' -f1-3 /proc/loadavg)"
date -u '+%H:%M' >"$parts/ended"

/usr/bin/python3 "$here/speed_table.py" "$parts" "$page"
echo "speed_table.sh: the table of $page is written"
