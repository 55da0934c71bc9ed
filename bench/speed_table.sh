#!/usr/bin/env bash
# Every figure of the README's speed table in one run, with the machine's load before and after
# each part (run by hand after a build; takes some minutes):
#   bench/speed_table.sh [build directory]
set -euo pipefail
bin=$(realpath "${1:-$(dirname "$0")/../build}")/bin
load() { echo "# load: $(cut -d' ' -f1-3 /proc/loadavg)"; }
aggregates=(--benchmark_repetitions=7 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)

load
echo "## Default sweep on 2 and 1 threads, and the floor (medians of 7, interleaved)"
"$bin/sweep_benchmark" --benchmark_filter='DefaultSweep|SweepFloor' "${aggregates[@]}" | grep -E 'median|Benchmark'
load
echo "## The default sweep against its floor, timed in turn (medians of 15), and the placements alone"
"$bin/sweep_benchmark" --benchmark_filter='SweepAgainstFloor|SweepPlacements' | grep -E 'Sweep'
load
echo "## The literal algorithm, once"
"$bin/sweep_benchmark" --benchmark_filter='LiteralSweep' | grep -E 'Literal'
load
echo "## Lattices from 500 to 16000 (per_point: time per point and composition)"
"$bin/sweep_benchmark" --benchmark_filter='ScaledSweep' | grep -E 'Scaled'
load
echo "## 16000 x 16000 against 2000 x 2000 per point, timed in turn (medians of 3)"
"$bin/sweep_benchmark" --benchmark_filter='LargeAgainstDefault' | grep -E 'Large'
load
echo "## Peak memory and wall time of raftmere-sim"
RAFTMERE_SIM="$bin/raftmere-sim" "$(dirname "$0")/sweep_memory.sh" 500 1000 2000 4000 8000 16000
load
echo "## The 2000 x 2000 picture (medians of 7)"
QT_QPA_PLATFORM=offscreen "$bin/lattice_picture_benchmark" --benchmark_filter=ImageSurface "${aggregates[@]}" | grep median
QT_QPA_PLATFORM=offscreen "$bin/lattice_picture_benchmark" --benchmark_filter=PainterDrawEllipse | grep Painter
load
echo "## The desktop program from R to the closing box, against the command line (medians of 10)"
"$bin/desktop_run_benchmark" --benchmark_filter='DesktopSweep/|CommandLine' 2>/dev/null | grep -E 'median|mean'
load
echo "## The same on an X server (Xvfb with a window manager): R sent through the server, to the box mapped"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
  'openbox >/dev/null 2>&1 & sleep 1; exec "$0" --benchmark_filter="OnX|CommandLine"' "$bin/desktop_run_benchmark" 2>/dev/null |
  grep -E 'median|mean'
load
