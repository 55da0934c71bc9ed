#!/usr/bin/env bash
# The checked-in stub's parameter lines are the parameter table's, and the check finds a stub
# whose lines are not: a default changed, a parameter left out, a type changed, an end mark lost.
#
# Usage: stub_parameters_test.sh RAFTMERE_STUB_PARAMETERS STUB
set -euo pipefail
tool=$1
stub=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$tool" --check "$stub" || fail "$stub differs from the parameter table"
"$tool" "$stub" | cmp -s - "$stub" || fail "the regenerated stub is not the checked-in one"

stale_cases=(
    's/^\( *nx: int = \)2000,$/\11999,/'
    '/^ *vlo_chol: float = \.\.\.,$/d'
    's/def dy(self) -> int/def dy(self) -> float/'
    '0,/# end of the parameters/{/# end of the parameters/d}'
)
for case in "${stale_cases[@]}"; do
    sed "$case" "$stub" >"$work/stale.pyi"
    ! cmp -s "$stub" "$work/stale.pyi" || fail "the case '$case' changes nothing"
    status=0
    "$tool" --check "$work/stale.pyi" 2>"$work/err" || status=$?
    [[ $status -ne 0 ]] || fail "--check passes a stale stub ('$case')"
    grep -Eq "stale.pyi(:[0-9]+: the parameter table gives|: line [0-9]+: .* is not closed by)" "$work/err" ||
        fail "--check does not say where ('$case'): $(cat "$work/err")"
    # --write puts the table's lines back, the rest of the stub as it was.
    cp "$work/stale.pyi" "$work/written.pyi"
    if [[ $status -eq 1 ]]; then
        "$tool" --write "$work/written.pyi"
        cmp -s "$work/written.pyi" "$stub" || fail "--write does not restore the stub ('$case')"
    fi
done
echo "ok"
