#!/usr/bin/env bash
# Runs a Windows program under Wine in a Wine prefix of its own (created on first use, by one
# caller while others wait), with Wine's own messages off. Exits with the program's status.
#
# Usage: wine_run.sh PREFIX PROGRAM [ARGUMENTS...]
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs .NET or a browser, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Console programs only: no X display.
unset DISPLAY WAYLAND_DISPLAY
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [[ -f $WINEPREFIX/system.reg ]] || wineboot --init >/dev/null 2>&1
    wineserver --wait
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
