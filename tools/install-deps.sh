#!/usr/bin/env bash
# Installs the Debian 12 packages the program and its tests need, skipping
# what is already present. Runs apt-get as root (directly, or through sudo).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config dpkg-dev
  qt6-base-dev qt6-serialport-dev libgl-dev
  libcsv-dev
  libgtest-dev
  fonts-noto-cjk qt6-translations-l10n
)
if [[ "${1:-}" == "--tests" ]]; then
  # clang and its runtime for the fuzz target; poppler for looking at PDFs;
  # the package's checks (lintian, desktop-file-validate, appstreamcli,
  # update-mime-database); MinGW-w64 and GoogleTest's sources for the core's
  # Windows build.
  packages+=(clang libclang-rt-14-dev poppler-utils
    lintian desktop-file-utils appstream shared-mime-info
    g++-mingw-w64-x86-64 googletest)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  as_root=()
  [[ $(id -u) -eq 0 ]] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
