#!/usr/bin/env bash
# Installs the Debian 12 packages the program and its tests need (--tests),
# or the browser version (--web), skipping
# what is already present. Runs apt-get as root (directly, or through sudo).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config dpkg-dev
  qt6-base-dev qt6-serialport-dev libgl-dev
  libcsv-dev
  libgtest-dev
  fonts-noto-cjk qt6-translations-l10n
)
web=false
[[ "${1:-}" == "--tests" || "${1:-}" == "--web" ]] && web=true
if [[ "${1:-}" == "--tests" ]]; then
  # clang and its runtime for the fuzz target; poppler for looking at PDFs;
  # the package's checks (lintian, desktop-file-validate, appstreamcli,
  # update-mime-database); MinGW-w64 and GoogleTest's sources for the core's
  # Windows build; the locales for the run under a comma-decimal locale; an X
  # server, the accessibility bus and its Python client for the screen
  # reader's view of the windows (tools/a11y-dump.py).
  packages+=(clang libclang-rt-14-dev poppler-utils
    lintian desktop-file-utils appstream shared-mime-info
    g++-mingw-w64-x86-64 googletest locales
    xvfb xauth at-spi2-core dbus python3-pyatspi)
fi
# The browser version (tools/web.sh): Emscripten for the core's WebAssembly,
# Node.js and npm for the page's build; the tests drive Chromium headless.
if $web; then
  packages+=(emscripten chromium)
fi
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm may come from another Node.js package than Debian's (whose npm
# is a package of its own): what counts is that the commands are there.
if $web; then
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The suite runs a second time under German (a decimal comma): generate that
# locale the Debian way, through /etc/locale.gen, so a later locale-gen keeps it.
if [[ "${1:-}" == "--tests" ]] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  if grep -qE '^[# ]*de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    "${as_root[@]}" sed -i -E 's/^[# ]*(de_DE\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  else
    echo "de_DE.UTF-8 UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${as_root[@]}" locale-gen --keep-existing >/dev/null
fi
# The page's npm packages, exactly as the lockfile pins them.
here=$(cd "$(dirname "$0")/.." && pwd)
if $web && { [[ ! -f $here/src/web/node_modules/.package-lock.json ]] ||
  [[ $here/src/web/package-lock.json -nt $here/src/web/node_modules/.package-lock.json ]]; }; then
  echo "Installing the page's npm packages (npm ci)"
  (cd "$here/src/web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
