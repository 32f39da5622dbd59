#!/usr/bin/env bash
# Builds the data-file decoder's libFuzzer target with clang and runs it for a
# bounded time (default 60 s) on a copy of the seed corpus. Fails on any crash,
# sanitizer report, leak, time-out or out-of-memory.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX70_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz --target fuzz_datafile
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp tests/fuzz/corpus/* "$corpus"/
mkdir -p fuzz-out
build-fuzz/tests/fuzz/fuzz_datafile "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 \
  -malloc_limit_mb=256 -artifact_prefix=fuzz-out/ -print_final_stats=1 2>&1 | tail -n 25
echo "fuzzing finished without findings"
