#!/bin/bash
# Installs the build into a scratch prefix the Linux way and checks what lands where: both
# programs, the desktop entry, and the icon in every hicolor size of icon 128's images.
#
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for program in raftmere raftmere-sim; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
entry="$prefix/share/applications/raftmere.desktop"
[ -f "$entry" ] || fail "the desktop entry is not installed"
grep -qx "Exec=raftmere %f" "$entry" || fail "the desktop entry does not start raftmere with a file"
grep -qx "Icon=raftmere" "$entry" || fail "the desktop entry names no icon"
for size in 16 24 32 48 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/raftmere.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    # The PNG signature, then the width and height in the IHDR chunk (big-endian).
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$icon is no PNG file"
    read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$icon")
    [ $(((w3 << 24) | (w2 << 16) | (w1 << 8) | w0)) -eq "$size" ] && [ $(((h3 << 24) | (h2 << 16) | (h1 << 8) | h0)) -eq "$size" ] ||
        fail "$icon is not ${size}x${size}"
done
"$prefix/bin/raftmere" --version | grep -qx "raftmere 1.0.0.1" || fail "the installed program does not tell its version"

# The Python module, when the build has it: under the prefix where its Python looks, so that a
# prefix of /usr/local (the default) needs no PYTHONPATH; it imports from there on its own.
if compgen -G "$build/python/raftmere/__init__*.so" >/dev/null; then
    python=$(sed -n 's/^Python_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")
    module_dir=$(sed -n 's/^RAFTMERE_PYTHON_INSTALL_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
    compgen -G "$prefix/$module_dir/raftmere/__init__*.so" >/dev/null || fail "the module is not installed in $module_dir/raftmere"
    [ -f "$prefix/$module_dir/raftmere/__init__.pyi" ] && [ -f "$prefix/$module_dir/raftmere/py.typed" ] ||
        fail "the module's type stub or its py.typed is not installed"
    "$python" -c "import sys; sys.exit('/usr/local/$module_dir' not in sys.path)" ||
        fail "$python does not look in /usr/local/$module_dir"
    (cd "$prefix" && PYTHONPATH="$prefix/$module_dir" "$python" -c \
        "import raftmere; assert raftmere.__file__.startswith('$prefix'); assert raftmere.__version__ == '1.0.0.1'; raftmere.picture(raftmere.Parameters(nx=50, ny=50))") ||
        fail "the installed module does not import and run"
fi
echo "PASS: installed programs, desktop entry, icons and the Python module"
