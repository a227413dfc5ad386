#!/usr/bin/env bash
# libFuzzer over the link reader and the URL builder for about a minute, seeded with the link
# files in tests/fixtures. A crash, a sanitizer report or a broken check fails the stage.
set -euo pipefail
build=build/fuzz
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUERLO_FUZZ=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
  >/dev/null
cmake --build "$build" -j "${QUERLO_JOBS:-2}" --target links_fuzz
# New inputs go into the first directory (kept between runs); the seeds are only read.
mkdir -p "$build/corpus"
"$build/tests/fuzz/links_fuzz" -max_total_time=60 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/" -print_final_stats=1 "$build/corpus" tests/fixtures 2>"$build/fuzz.log" ||
  { tail -n 60 "$build/fuzz.log"; echo "fuzz: failed (log: $build/fuzz.log)"; exit 1; }
grep -E '^(Done|stat::number_of_executed_units)' "$build/fuzz.log" || true
echo "fuzz: clean"
