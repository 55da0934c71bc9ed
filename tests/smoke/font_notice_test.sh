#!/usr/bin/env bash
# Without a font that has Japanese characters the program says so once on standard error,
# naming a package to install; with one it says nothing. /Register starts the program and
# ends it before any window.
set -euo pipefail
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$scratch/config

# A font configuration that finds no fonts at all.
cat >"$scratch/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$scratch/no-fonts</dir><cachedir>$scratch/cache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE=$scratch/fonts.conf "$program" /Register 2>"$scratch/without.err"
if [[ $(grep -c 'fonts-noto-cjk' "$scratch/without.err") != 1 ]]; then
  echo "expected one line naming fonts-noto-cjk without fonts; standard error was:" >&2
  cat "$scratch/without.err" >&2
  exit 1
fi

"$program" /Register 2>"$scratch/with.err"
if grep -q 'Japanese' "$scratch/with.err"; then
  echo "the font notice appeared although a Japanese font is installed:" >&2
  cat "$scratch/with.err" >&2
  exit 1
fi
