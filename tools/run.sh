#!/usr/bin/env bash
# Installs what is missing, builds the desktop program, the command-line tool
# and the simulated radio, and starts the desktop program with the arguments
# given here (for example --port /dev/ttyUSB0).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target qx70 qx70-cli qx70-radio-sim
exec build/src/desktop/qx70 "$@"
