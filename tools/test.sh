#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite headless:
# once normally (then each benchmark once, briefly) and once more under a
# locale that writes a decimal comma,
# builds the browser version and drives it in headless Chromium,
# draws every window and dialog to build/pictures (qx70-pictures, also in a
# dark and a high-contrast palette with every text's contrast measured),
# walks the main window, the batch window and the clone window on the
# accessibility bus under Xvfb (tools/check-a11y.sh), then
# builds and checks the Debian package, cross-compiles the core and its tests
# for Windows, runs the suite once more with the address and
# undefined-behaviour sanitizers (every report fatal), then the fuzz targets
# for a bounded time in all (QX70_FUZZ_SECONDS, default 60, split between
# them).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
# On a machine that has everything, the install step says nothing and runs no
# apt-get: a package name that dpkg never reports as installed would ask for
# the administrator's password on every run.
again=$(tools/install-deps.sh --tests 2>&1)
if [[ -n $again ]]; then
  echo "tools/install-deps.sh installs again on a set-up machine: $again" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== the benchmarks, each once with a short setting (figures to read, not a pass or fail)"
# They are built with everything above; a run here keeps each one working.
# README's figures come from longer runs on a quiet machine.
build/tools/bench/qx70-link-bench --runs 1 --no-wire
build/tools/bench/qx70-fleet-bench --rounds 1 --sizes 1,2
build/tools/bench/qx70-cli-bench --rounds 3
build/tools/bench/qx70-startup-bench --rounds 2
build/tools/bench/qx70-import-stall-bench --rounds 1 --rows 2000
build/tools/bench/qx70-station-bench --rounds 1 --sizes 2

echo "== the suite again under a comma-decimal locale (de_DE.UTF-8)"
# What the program writes and reads as data (frequencies, times, channel
# lists) must not follow the user's number format.
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 ctest --test-dir build --output-on-failure -j "$jobs"

echo "== the browser version: the page in headless Chromium"
tools/web.sh --build
node --test tests/web/

echo "== every window and dialog drawn to build/pictures (to look at)"
rm -rf build/pictures
build/tools/pictures/qx70-pictures build/pictures >/dev/null
# In a dark and a high-contrast palette, every text measured against its
# background (at least 4.5:1); and with the text two steps larger.
for palette in dark high-contrast; do
  build/tools/pictures/qx70-pictures build/pictures --palette "$palette" --contrast >/dev/null
done
build/tools/pictures/qx70-pictures build/pictures --larger-text 2 >/dev/null
echo "$(find build/pictures -name '*.png' | wc -l) pictures"

echo "== a screen reader's view: the accessibility bus under Xvfb (tools/check-a11y.sh)"
tools/check-a11y.sh build build/a11y

echo "== the Debian package"
tools/package.sh
tools/check-package.sh

echo "== the core cross-compiled for Windows"
CMAKE_BUILD_PARALLEL_LEVEL=$jobs tools/check-windows-core.sh --build-only

echo "== sanitizer build and test"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQX70_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzzing (data files, the clone session, images)"
tools/fuzz.sh "${QX70_FUZZ_SECONDS:-60}"
echo "== all passed"
