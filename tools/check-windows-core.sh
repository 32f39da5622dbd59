#!/usr/bin/env bash
# Cross-compiles the core (src/core, plain C++20 and the standard library) and
# its unit tests (tests/core) for 64-bit Windows with Debian's MinGW-w64, so a
# core file that reaches for a POSIX or Linux header fails here. GoogleTest is
# built for Windows from Debian's source package (/usr/src/googletest). When
# wine is installed the tests also run under it (not with --build-only);
# without wine only the build is checked. Uses build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
run_tests=1
[[ ${1:-} == --build-only ]] && run_tests=0
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  { echo "MinGW-w64 is missing: apt install g++-mingw-w64-x86-64" >&2; exit 1; }
[[ -f /usr/src/googletest/CMakeLists.txt ]] || { echo "GoogleTest's sources are missing: apt install googletest" >&2; exit 1; }

emulator=()
if ((run_tests)) && command -v wine >/dev/null; then emulator=(-DCMAKE_CROSSCOMPILING_EMULATOR=wine); fi
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DQX70_CORE_ONLY=ON \
  -DQX70_GTEST_SOURCE=/usr/src/googletest "${emulator[@]}" >/dev/null
cmake --build build-windows -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
echo "the core and its tests build for Windows:"
(cd build-windows && find . -name 'test_*.exe' | sort | sed 's/^/  /')
if ((${#emulator[@]})); then
  # A prefix of its own, made once before the tests start side by side.
  export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
  [[ -d $WINEPREFIX ]] || wineboot --init >/dev/null 2>&1
  ctest --test-dir build-windows --output-on-failure -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
elif ((run_tests)); then
  echo "wine is not installed: the Windows tests were built, not run"
fi
