#!/usr/bin/env bash
# The browser version: `tools/web.sh --build` compiles the core to
# WebAssembly with Debian's Emscripten and bundles the page into build/web/
# (index.html at its root, relative paths: any static HTTPS host serves it);
# `tools/web.sh` builds and then serves it at http://localhost:8070/ (a
# secure context, so Web Serial works there).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tools/install-deps.sh --web
# Debian's emscripten runs its optimizer with the system node, which finds
# Debian's node-acorn only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-6}
# Quiet unless something fails.
quietly() {
  local out
  if ! out=$("$@" 2>&1); then
    echo "$out" >&2
    exit 1
  fi
}
quietly emcmake cmake -S . -B build/web-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX70_WEB=ON
quietly cmake --build build/web-wasm -j "$jobs"
node src/web/build.mjs "$root/build/web-wasm/src/web" "$root/build/web"
if [[ "${1:-}" == "--build" ]]; then
  exit 0
fi
echo "Serving build/web at http://localhost:8070/ (Ctrl+C stops)"
exec node src/web/serve.mjs "$root/build/web" 8070
