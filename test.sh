#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, GUI on the offscreen platform,
# the command-line tool, the Python module, and the real program under Xvfb) twice: in the
# normal build (build/) and in one with AddressSanitizer, UBSan and the standard library's
# assertions (build-asan/), where any report fails its test. The core and scan tests once more
# with ThreadSanitizer (build-tsan/). The Python module once more as a user installs it: a wheel,
# installed with pip into a fresh virtual environment. Then the Windows build's suites
# (cross-compiled with MinGW-w64, build-windows/) under Wine, and the fuzz targets (clang's
# libFuzzer with ASan and UBSan, build-fuzz/) for 30 s each. Each step's time goes to standard
# error, and the whole run's at the end.
set -euo pipefail
cd "$(dirname "$0")"
trap 'echo "test.sh: everything took $SECONDS s (load $(cut -d" " -f1-3 /proc/loadavg))" >&2' EXIT

# Runs a step and says how long it took; the step's own status is returned, so that a failed
# step fails the whole run.
timed() {
  local start=$SECONDS status=0
  "$@" || status=$?
  echo "test.sh: '$*' took $((SECONDS - start)) s (load $(cut -d' ' -f1-3 /proc/loadavg))" >&2
  return $status
}
run_tests() {  # run_tests DIR [CTEST OPTIONS...]
  ctest --test-dir "$1" --output-on-failure --timeout 600 -j "$(nproc)" "${@:2}"
}
# ThreadSanitizer cannot start under some kernels' address-space layouts (a high randomisation
# of mmap): an empty program built with it tells whether it runs here.
thread_sanitizer_runs() {
  local probe
  probe=$(mktemp -d)
  echo 'int main() { return 0; }' >"$probe/probe.cpp"
  c++ -fsanitize=thread "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null && "$probe/probe" >/dev/null 2>&1
  local status=$?
  rm -rf "$probe"
  return $status
}

scripts/install-deps.sh
timed scripts/build.sh
timed scripts/build.sh build-asan address,undefined
tsan=no
if thread_sanitizer_runs; then
  tsan=yes
  timed scripts/build.sh build-tsan thread core_tests scan_tests
else
  echo "test.sh: ThreadSanitizer cannot run on this machine; its build is left out" >&2
fi
timed scripts/build-windows.sh
status=0
timed run_tests build || status=1
# The Python module as a wheel, installed with pip into a fresh virtual environment and tested there.
timed tests/wheel/wheel_test.sh build || status=1
timed run_tests build-asan || status=1
if [[ $tsan == yes ]]; then timed run_tests build-tsan -L '^(core|scan)$' || status=1; fi
timed run_tests build-windows || status=1
timed scripts/fuzz.sh all 30 || status=1
exit $status
