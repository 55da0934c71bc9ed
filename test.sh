#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, GUI on the offscreen platform,
# the command-line tool, and the real program under Xvfb) twice: in the normal build (build/)
# and in the build with AddressSanitizer, UBSan and the standard library's checks
# (build-asan/), where any report fails the test that made it. Then the core and scan tests
# again under ThreadSanitizer (build-tsan/). Each step's time goes to standard error.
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
timed run_tests build
timed scripts/build.sh build-asan address,undefined
timed run_tests build-asan
timed scripts/build.sh build-tsan thread core_tests scan_tests
timed run_tests build-tsan -L '^(core|scan)$'
