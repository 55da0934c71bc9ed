#!/usr/bin/env bash
# The golden cases: raftmere-sim.exe under Wine writes the same bytes as the Linux build's
# raftmere-sim, for sweeps (both generators, kept runs, a rounding tie in the header, the Lo
# domains' table), a picture and small scans (one counting domains); and says the same on
# standard output, line ends aside.
#
# Usage: golden_test.sh LINUX_RAFTMERE_SIM WINDOWS_RAFTMERE_SIM_EXE WINE_RUN WINE_PREFIX
set -euo pipefail

linux=$1
windows=$2
wine_run=$3
prefix=$4
[[ -x $linux ]] || { echo "FAIL: the Linux build's raftmere-sim is missing: $linux (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run NAME ARGUMENTS...: both programs, each in a fresh folder of its own.
run() {
    local name=$1
    shift
    mkdir -p "$work/$name/linux" "$work/$name/windows"
    cp "$work"/*.toml "$work/$name/linux/" 2>/dev/null || true
    cp "$work"/*.toml "$work/$name/windows/" 2>/dev/null || true
    local status=0
    (cd "$work/$name/linux" && "$linux" "$@" >../linux.out 2>../linux.err) || status=$?
    [[ $status -eq 0 ]] || fail "$name: the Linux build failed ($status): $(cat "$work/$name/linux.err")"
    status=0
    (cd "$work/$name/windows" && "$wine_run" "$prefix" "$windows" "$@" >../windows.out 2>../windows.err) || status=$?
    [[ $status -eq 0 ]] || fail "$name: raftmere-sim.exe failed ($status): $(cat "$work/$name/windows.err")"
    tr -d '\r' <"$work/$name/windows.out" | cmp -s - "$work/$name/linux.out" ||
        fail "$name: standard output differs"
}

# same NAME FILE...: each file byte for byte, and present on both sides.
same() {
    local name=$1
    shift
    for file in "$@"; do
        if [[ ! -f $work/$name/linux/$file || ! -f $work/$name/windows/$file ]]; then
            fail "$name: $file is missing on one side"
        elif ! cmp -s "$work/$name/linux/$file" "$work/$name/windows/$file"; then
            fail "$name: $file differs: $(cmp "$work/$name/linux/$file" "$work/$name/windows/$file" || true)"
        fi
    done
}

run default-sweep
same default-sweep "Simulation Data.txt"

# 0.125 lies exactly between 0.12 and 0.13: printf rounds it to even on both.
run sweep-runs --nx 500 --ny 300 --dx 7 --dy 3 --xcrit 0.125 --vlo-chol 0.6125 --runs 3 --keep-runs \
    --domains domains.csv
same sweep-runs "Simulation Data.txt" "Simulation Data.run1.txt" "Simulation Data.run2.txt" "Simulation Data.run3.txt" \
    domains.csv domains.run1.csv domains.run2.csv domains.run3.csv
grep -q "Xcrit= 0.12$" "$work/sweep-runs/linux/Simulation Data.txt" || fail "sweep-runs: the tie did not round to even"

run sweep-pcg64 --nx 300 --ny 400 --generator pcg64 --seed 18446744073709551615
same sweep-pcg64 "Simulation Data.txt"

run picture --picture --xchol 0.2 --nx 400 --ny 400 --dx 4 --dy 6 --domains domains.csv
same picture "Simulation Data.txt" domains.csv

cat >"$work/study.toml" <<'EOF'
nx = 200
ny = 150
dx = [3, 5]
xcrit = { from = 0.30, to = 0.40, step = 0.05 }
replicates = 3
EOF
cat >"$work/pictures.toml" <<'EOF'
mode = "picture"
generator = "pcg64"
seed = 7
nx = 120
ny = 120
xchol = [0.1, 0.25, 0.4]
replicates = 4
domains = true
EOF
run scan-sweep scan study.toml --out results
same scan-sweep results/runs.csv results/summary.csv results/grid.toml
run scan-picture scan pictures.toml --out results --threads 1
same scan-picture results/runs.csv results/summary.csv

if ((failures)); then
    echo "$failures golden case(s) differ; the files are in $work" >&2
    trap - EXIT
    exit 1
fi
echo "raftmere-sim.exe under Wine wrote the same bytes as the Linux build in every golden case"
