#!/usr/bin/env bash
# The Windows package as a user gets it: cpack's zip holds raftmere-sim.exe and the README, the
# program needs no DLL beyond Windows' own, and the README's Windows examples run from the
# unpacked folder under Wine.
#
# Usage: package_test.sh BUILD_DIR WINE_RUN WINE_PREFIX
set -euo pipefail
build=$(realpath "$1")
wine_run=$2
prefix=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G ZIP -B "$work/package" >/dev/null) || fail "cpack could not make the zip"
zips=("$work"/package/*.zip)
[[ ${#zips[@]} -eq 1 && -f ${zips[0]} ]] || fail "cpack made no zip"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "${zips[0]}")
folder=$(basename "${zips[0]}" .zip)
[[ $folder =~ ^raftmere-sim-[0-9.]+-windows-x64$ ]] || fail "unexpected package name: $folder"
contents=$(cd "$work/unpacked" && find . -type f | sort | tr '\n' ' ')
[[ $contents == "./$folder/README.md ./$folder/raftmere-sim.exe " ]] || fail "the zip holds: $contents"
program=$work/unpacked/$folder/raftmere-sim.exe
readme=$work/unpacked/$folder/README.md

# Linked statically: only DLLs that every Windows has.
while read -r dll; do
    case ${dll,,} in
    kernel32.dll | msvcrt.dll | shell32.dll | user32.dll | advapi32.dll) ;;
    *) fail "raftmere-sim.exe needs $dll, which Windows does not bring" ;;
    esac
done < <(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')

# The README's Windows examples, and the scan grid of its scan section.
mapfile -t examples < <(awk '/^## Windows/ {section = 1; next} /^## / {section = 0}
                             section && /^```/ {block = !block; next}
                             section && block && /^raftmere-sim.exe/ {sub(/ *#.*/, ""); print}' "$readme")
((${#examples[@]} >= 4)) || fail "the README has no Windows examples (found ${#examples[@]})"
awk '/^```toml/ {block = 1; next} block && /^```/ {exit} block' "$readme" >"$work/study.toml"
[[ -s $work/study.toml ]] || fail "the README has no scan grid"

for example in "${examples[@]}"; do
    read -ra words <<<"$example"
    rm -rf "$work/run" && mkdir "$work/run" && cp "$work/study.toml" "$work/run/"
    status=0
    (cd "$work/run" && "$wine_run" "$prefix" "$program" "${words[@]:1}" >"$work/out" 2>"$work/err") || status=$?
    [[ $status -eq 0 ]] || fail "\"$example\" ended with $status: $(cat "$work/err")"
    if [[ ${words[1]:-} == scan ]]; then
        out=$(sed -n 's/.*--out \([^ ]*\).*/\1/p' <<<"$example")
        [[ -s $work/run/$out/summary.csv ]] || fail "\"$example\" wrote no summary.csv"
    else
        grep -q "Data was saved in Simulation Data" "$work/out" || fail "\"$example\" did not say it saved the data"
        [[ -s "$work/run/Simulation Data.txt" ]] || fail "\"$example\" wrote no data file"
    fi
    echo "ok: $example"
done
