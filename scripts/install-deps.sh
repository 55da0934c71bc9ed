#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Raftmere need; does nothing
# when they are all there. Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  xvfb xauth xdotool x11-utils imagemagick
  fonts-noto-cjk locales time
  qt6-svg-dev qt6-translations-l10n openbox
  libtomlplusplus-dev libpcg-cpp-dev libboost-math-dev
  libopenmpi-dev openmpi-bin
  binutils-mingw-w64-x86-64 python3-pandas r-base-core libxml2-utils
  libx11-dev ccache lld
  g++-mingw-w64-x86-64-posix wine64 wine
  pybind11-dev python3-dev python3-numpy python3-pytest
  python3-build python3-wheel python3-venv python3-pip
  python3-matplotlib python3-nbclient python3-nbformat python3-ipykernel
  clang-14 libfuzzer-14-dev
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"
  elif command -v sudo >/dev/null; then sudo "$@"
  else echo "install-deps: run as root to install: ${missing[*]}" >&2; exit 1
  fi
}

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  # Waits for another installation under way instead of failing on its lock.
  wait_for_lock=(-o DPkg::Lock::Timeout=600)
  as_root apt-get "${wait_for_lock[@]}" update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A locale with a decimal comma, to prove that data files keep their full stops.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  as_root locale-gen >/dev/null
fi
