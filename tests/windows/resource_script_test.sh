#!/bin/bash
# Compiles the program's Windows resource script with the MinGW resource compiler and checks
# what the executable would carry: the version record, the manifest, the icon's thirteen
# images, the About template and Japanese texts, by decompiling the compiled resources.
#
# Usage: resource_script_test.sh GENERATED_DIR SOURCE_DIR
set -euo pipefail

generated=$(realpath "$1")
sources=$(realpath "$2")
windres=x86_64-w64-mingw32-windres
command -v "$windres" >/dev/null || { echo "FAIL: $windres is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The host's C preprocessor stands in for MinGW's, which the resource compiler alone lacks.
"$windres" --preprocessor=gcc --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED \
    --include-dir="$sources" --include-dir="$generated" -i "$generated/Raftmere.rc" -o "$work/Raftmere.res" ||
    fail "the resource script does not compile"
"$windres" -i "$work/Raftmere.res" -O rc -o "$work/back.rc"
back="$work/back.rc"

expect() {  # expect TEXT: a line of the decompiled resources, as it stands
    grep -qxF -- "$1" "$back" || fail "missing line: $1"
}

# Version record: fixed part, the Japanese Unicode string block, the translation entry.
expect "1 VERSIONINFO"
expect " FILEVERSION 1, 0, 0, 1"
expect " PRODUCTVERSION 1, 0, 0, 1"
expect " FILEFLAGSMASK 0x3f"
expect " FILEOS 0x40004"
expect " FILETYPE 0x1"
expect '    BLOCK "041104B0"'
expect '      VALUE "FileDescription", "Raftmere"'
expect '      VALUE "FileVersion", "1.0.0.1"'
expect '      VALUE "InternalName", "Raftmere.exe"'
expect '      VALUE "OriginalFilename", "Raftmere.exe"'
expect '      VALUE "ProductVersion", "1.0.0.1"'
expect '    VALUE "Translation", 0x411, 1200'
grep -q "FILEFLAGS 0x[1-9a-f]" "$back" && fail "the version record sets file flags"

# The manifest: resource 1 of type 24, language neutral; as invoker, no UI access, DPI-aware,
# no dependency on other assemblies.
grep -A3 "^/\* Type: 24" "$back" | grep -qx "LANGUAGE 0, 0" || fail "the manifest is not language neutral"
grep -qa 'level="asInvoker" uiAccess="false"' "$work/Raftmere.res" || fail "the manifest does not ask for asInvoker"
grep -qa '>true</dpiAware>' "$work/Raftmere.res" || fail "the manifest does not declare DPI awareness"
grep -qa '<dependency' "$work/Raftmere.res" && fail "the manifest declares a dependency"

# Icon 128 with thirteen images; bitmaps and toolbars.
[ "$(grep -c '/\* RT_ICON \*/' "$back")" -eq 13 ] || fail "the icon does not hold 13 images"
expect "128 14 /* RT_GROUP_ICON */ MOVEABLE DISCARDABLE"
for id in 128 129 179 180; do grep -q "^$id 2 /\* RT_BITMAP \*/\|^$id BITMAP" "$back" || fail "bitmap $id is missing"; done
expect "128 TOOLBAR MOVEABLE PURE DISCARDABLE 16, 15"
expect "179 TOOLBAR MOVEABLE PURE DISCARDABLE 16, 15"

# The About template and texts in Japanese (the idle text "レディ").
expect "100 DIALOGEX MOVEABLE PURE DISCARDABLE 0, 0, 170, 62"
expect 'FONT 9, "MS UI Gothic", 400, 0, 1'
expect '  CONTROL 128, -1, "STATIC", 0x50000003, 14, 14, 21, 20'
expect '  57345, L"\x30ec\x30c7\x30a3"'
echo "PASS: the resource script compiles with its version record, manifest, icon, bitmaps and texts"
