#!/usr/bin/env bash
# The Windows package as a user gets it: cpack's zip holds raftmere-sim.exe, the README and the
# manual (docs/) with every link between them whole, the program needs no DLL beyond Windows'
# own, and the manual's Windows examples run from the unpacked folder under Wine.
#
# Usage: package_test.sh BUILD_DIR WINE_RUN WINE_PREFIX
set -euo pipefail
tree=$(realpath "$(dirname "$0")/../..")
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
contents=$(cd "$work/unpacked/$folder" && find . -type f | sort | tr '\n' ' ')
expected=$( (cd "$tree" && find ./README.md ./docs -type f; echo ./raftmere-sim.exe) | sort | tr '\n' ' ')
[[ $contents == "$expected" ]] || fail "the zip holds: $contents; expected: $expected"
program=$work/unpacked/$folder/raftmere-sim.exe
manual=$work/unpacked/$folder/docs
/usr/bin/python3 "$tree/tests/structure/doc_links.py" "$work/unpacked/$folder/README.md" "$manual"/*.md ||
    fail "the zip's README or manual has links that lead nowhere"

# Linked statically: only DLLs that every Windows has.
while read -r dll; do
    case ${dll,,} in
    kernel32.dll | msvcrt.dll | shell32.dll | user32.dll | advapi32.dll) ;;
    *) fail "raftmere-sim.exe needs $dll, which Windows does not bring" ;;
    esac
done < <(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')

# The Windows page's examples, and the first scan grid of the scans page.
mapfile -t examples < <(awk '/^```/ {block = !block; next}
                             block && /^raftmere-sim.exe/ {sub(/ *#.*/, ""); print}' "$manual/windows.md")
((${#examples[@]} >= 4)) || fail "the Windows page has no examples (found ${#examples[@]})"
awk '/^```toml/ {block = 1; next} block && /^```/ {exit} block' "$manual/scans.md" >"$work/study.toml"
[[ -s $work/study.toml ]] || fail "the scans page has no scan grid"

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
