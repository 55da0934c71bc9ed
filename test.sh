#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, GUI on the offscreen platform,
# the command-line tool, the Python module, and the real program under Xvfb) twice: in the
# normal build (build/) and in one with AddressSanitizer, UBSan and the standard library's
# assertions (build-asan/), where any report fails its test. Then the Windows build's suites
# (cross-compiled with MinGW-w64, build-windows/) under Wine. Each step's time goes to standard
# error.
set -euo pipefail
cd "$(dirname "$0")"

timed() {
  local start=$SECONDS
  "$@"
  echo "test.sh: '$*' took $((SECONDS - start)) s (load $(cut -d' ' -f1-3 /proc/loadavg))" >&2
}
run_tests() {  # run_tests DIR [CTEST OPTIONS...]
  ctest --test-dir "$1" --output-on-failure --timeout 600 -j "$(nproc)" "${@:2}"
}

scripts/install-deps.sh
timed scripts/build.sh
timed scripts/build.sh build-asan address,undefined
timed scripts/build-windows.sh
status=0
timed run_tests build || status=1
timed run_tests build-asan || status=1
timed run_tests build-windows || status=1
exit $status
