#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang-14's libFuzzer with AddressSanitizer and UBSan) in
# build-fuzz/ and runs them, each for SECONDS (default 30), as many at once as there are cores.
#   scripts/fuzz.sh all            every target, 30 s each (what ./test.sh runs)
#   scripts/fuzz.sh journal 3600   one target for an hour
# Each starts from its seed corpus in fuzz/corpus/TARGET and from what earlier runs found in
# build-fuzz/corpus/TARGET, where new inputs go. Fails when a target crashes, leaks, runs out of
# memory (-rss_limit_mb) or spends too long on one input (-timeout); the input that did it is
# left in build-fuzz/findings/TARGET/ and the target's log is printed. Prints each target's
# executions.
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
seconds=${2:-30}
# Absolute: a target may change its working folder before libFuzzer reads the corpus.
dir=$PWD/build-fuzz
source_dir=$PWD
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
if [[ ! -f $dir/build.ninja ]]; then
  options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAFTMERE_FUZZ=ON
           -DCMAKE_CXX_COMPILER=clang++-14)
  command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$dir" "${options[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" --target fuzz_targets

targets=()
for program in "$dir"/bin/fuzz_*; do
  name=${program##*/fuzz_}
  [[ $which == all || $which == "$name" ]] && targets+=("$name")
done
if ((${#targets[@]} == 0)); then
  echo "fuzz.sh: no target \"$which\"; there are: $(cd "$dir/bin" && ls fuzz_* | sed 's/^fuzz_//' | tr '\n' ' ')" >&2
  exit 2
fi

# One target: its log in build-fuzz/logs/TARGET.log, its exit status in TARGET.status. An input
# is given at most 10 s and the process 2 GB of memory.
run_target() {
  local name=$1
  local corpus=$dir/corpus/$name findings=$dir/findings/$name scratch=$dir/scratch/$name
  mkdir -p "$corpus" "$findings" "$dir/logs"
  rm -rf "$scratch" && mkdir -p "$scratch"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$findings/")
  [[ -f fuzz/dictionaries/$name.dict ]] && options+=(-dict="$source_dir/fuzz/dictionaries/$name.dict")
  # Looking for leaks after every input means reading all of Python's heap each time (100 times
  # slower): the interpreter's target is checked for leaks once, at its end.
  [[ $name == grid_dict ]] && options+=(-detect_leaks=0)
  local status=0
  TMPDIR=$scratch ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSAN_OPTIONS=suppressions=$source_dir/fuzz/lsan.supp \
    "$dir/bin/fuzz_$name" "${options[@]}" "$corpus" "$source_dir/fuzz/corpus/$name" >"$dir/logs/$name.log" 2>&1 || status=$?
  rm -rf "$scratch"
  echo $status >"$dir/logs/$name.status"
}

rm -f "$dir"/logs/*.status
running=0
for name in "${targets[@]}"; do
  run_target "$name" &
  running=$((running + 1))
  if ((running >= $(nproc))); then wait -n; running=$((running - 1)); fi
done
wait
status=0
for name in "${targets[@]}"; do
  log=$dir/logs/$name.log
  result=$(cat "$dir/logs/$name.status")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  if ((result == 0)); then
    echo "fuzz.sh: $name: ${runs:-?} executions in ${took:-?} s, nothing found"
  else
    echo "fuzz.sh: $name FAILED (status $result) after ${runs:-?} executions; the input is in $dir/findings/$name/:" >&2
    grep -v '^#[0-9]\|^INFO:\|^MS:\|^base unit:' "$log" | tail -60 >&2
    status=1
  fi
done
exit $status
