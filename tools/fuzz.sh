#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for its share of a
# bounded time (default 60 s in all) on a copy of its seed corpus: the
# data-file decoder, the clone session against a scripted radio, and an
# arbitrary image through everything that reads it. First proves that a
# sanitizer report stops a program. Fails on any crash, sanitizer report,
# leak, time-out or out-of-memory.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=(fuzz_datafile fuzz_link fuzz_image fuzz_channellist)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX70_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz --target "${targets[@]}" sanitizer_check
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sh tests/fuzz/check-fatal.sh build-fuzz/tests/fuzz/sanitizer_check
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p fuzz-out
share=$(( seconds / ${#targets[@]} ))
(( share > 0 )) || share=1
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  mkdir -p "$work/$name"
  cp tests/fuzz/corpus/"$name"/* "$work/$name"/
  echo "-- $target for $share s"
  build-fuzz/tests/fuzz/"$target" "$work/$name" -max_total_time="$share" -timeout=10 -rss_limit_mb=512 \
    -malloc_limit_mb=256 -artifact_prefix=fuzz-out/"$name"- -print_final_stats=1 2>&1 | tail -n 12
done
echo "fuzzing finished without findings"
