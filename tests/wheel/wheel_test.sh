#!/usr/bin/env bash
# The wheel as a Python user gets it: built with `python3 -m build --wheel --no-isolation`,
# installed with pip into a fresh virtual environment, the module's tests and the example notebook
# run against the installed module from another folder, `pip show`, and `pip uninstall` leaving
# nothing behind; pip refuses the wheel for another Python by its tags.
#
# Usage: tests/wheel/wheel_test.sh BUILD_DIR   (BUILD_DIR/bin/raftmere-sim: what the tests compare with)
#
# Debian's Python builds and tests it, whatever python3 comes first on PATH: it has python3-build,
# NumPy, pandas, pytest and nbclient, and the normal build's module is built for it too.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")
python=/usr/bin/python3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
unset PYTHONPATH

version=$("$build/bin/raftmere-sim" --version | sed -n 's/^raftmere-sim \([^ ]*\) .*/\1/p')
[ -n "$version" ] || fail "raftmere-sim --version tells no version"
abi=$("$python" -c 'import sys; print(f"cp{sys.version_info.major}{sys.version_info.minor}")')
platform=$("$python" -c 'import sysconfig; print(sysconfig.get_platform().replace("-", "_").replace(".", "_"))')
suffix=$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')

start=$SECONDS
(cd "$root" && "$python" -m build --wheel --no-isolation --outdir "$scratch/dist" >"$scratch/build.log" 2>&1) ||
    { cat "$scratch/build.log" >&2; fail "python3 -m build --wheel --no-isolation failed"; }
echo "wheel_test: the wheel took $((SECONDS - start)) s to build" >&2
name="raftmere-$version-$abi-$abi-$platform.whl"
wheel="$scratch/dist/$name"
[ -f "$wheel" ] || fail "the build wrote no $name but: $(ls "$scratch/dist")"

# What the wheel holds: the package (extension, stub, py.typed) and its metadata, nothing else.
"$python" - "$wheel" "$version" "$suffix" <<'CHECK' || fail "the wheel's contents or metadata are not as they should be"
import sys, zipfile
wheel, version, suffix = sys.argv[1:]
archive = zipfile.ZipFile(wheel)
info = f"raftmere-{version}.dist-info"
expected = {f"raftmere/__init__{suffix}", "raftmere/__init__.pyi", "raftmere/py.typed",
            f"{info}/METADATA", f"{info}/WHEEL", f"{info}/RECORD"}
assert set(archive.namelist()) == expected, sorted(archive.namelist())
metadata = archive.read(f"{info}/METADATA").decode().splitlines()
for line in [f"Name: raftmere", f"Version: {version}", "Requires-Python: >=3.11", "Requires-Dist: numpy",
             "Requires-Dist: pandas"]:
    assert line in metadata, (line, metadata)
assert any(line.startswith("Summary: ") and "DPPC/cholesterol" in line for line in metadata), metadata
assert any(line.startswith("License: ") for line in metadata), metadata
CHECK

# Installed into a fresh environment that sees Debian's NumPy and pandas, without the registry.
"$python" -m venv --system-site-packages "$scratch/venv"
venv_python="$scratch/venv/bin/python"
"$venv_python" -m pip install --quiet --no-index "$wheel" || fail "pip install --no-index of the wheel failed"
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
"$venv_python" -c "import raftmere, sys; assert raftmere.__file__.startswith(sys.prefix + '/lib/'), raftmere.__file__; \
assert raftmere.__version__ == '$version'; raftmere.picture(raftmere.Parameters(nx=50, ny=50))" ||
    fail "the installed module does not import from the environment and run"
show=$("$venv_python" -m pip show raftmere) || fail "pip show raftmere failed"
grep -qx "Version: $version" <<<"$show" || fail "pip show raftmere does not give $version: $show"

# The module's tests and the example notebook (test_notebook), against the installed module.
PYTHONDONTWRITEBYTECODE=1 RAFTMERE_SIM="$build/bin/raftmere-sim" \
    "$venv_python" -m pytest -q -p no:cacheprovider "$root/python/tests" || fail "the module's tests failed on the wheel"

# pip removes every file it installed.
"$venv_python" -m pip uninstall --quiet -y raftmere || fail "pip uninstall failed"
left=$(find "$scratch/venv" -iname '*raftmere*')
[ -z "$left" ] || fail "pip uninstall left: $left"
! "$venv_python" -c "import raftmere" 2>/dev/null || fail "raftmere still imports after pip uninstall"

# The same wheel named for another Python is refused by its tags, before anything is installed.
foreign="$scratch/raftmere-$version-cp310-cp310-$platform.whl"
cp "$wheel" "$foreign"
if "$venv_python" -m pip install --no-index "$foreign" >"$scratch/foreign.log" 2>&1; then
    fail "pip installed a wheel tagged for Python 3.10 into Python 3.11"
fi
grep -q "is not a supported wheel on this platform" "$scratch/foreign.log" || { cat "$scratch/foreign.log" >&2; fail "pip refused the foreign wheel for another reason"; }
[ -z "$(find "$scratch/venv" -iname '*raftmere*')" ] || fail "the refused wheel left files behind"

# A build for a Python without its headers, or without pybind11, stops at the configure step and
# names the Debian package to install.
module_only=(-DRAFTMERE_WITH_QT=OFF -DRAFTMERE_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_MPI=ON -DRAFTMERE_PYTHON_REQUIRED=ON
             "-DPython_EXECUTABLE=$python")
for case in "-DCMAKE_DISABLE_FIND_PACKAGE_pybind11=ON:install Debian's pybind11-dev" \
            "-DPython_INCLUDE_DIR=$scratch/no-headers:install Debian's python3-dev"; do
    if cmake -S "$root" -B "$scratch/refused" "${module_only[@]}" "${case%%:*}" >"$scratch/refused.log" 2>&1; then
        fail "the module's build went on with ${case%%:*}"
    fi
    tr -s ' \n' '  ' <"$scratch/refused.log" | grep -qF "${case#*:}" || { cat "$scratch/refused.log" >&2; fail "no '${case#*:}' for ${case%%:*}"; }
    rm -rf "$scratch/refused"
done

echo "PASS: the wheel $name builds, installs, passes the module's tests and the notebook, and uninstalls"
