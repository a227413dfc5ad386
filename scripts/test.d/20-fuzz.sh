#!/usr/bin/env bash
# libFuzzer over the link reader and the URL builder for about a minute, seeded with the link
# files in tests/fixtures, and over the icon header check for 20 s, seeded with the icons of
# tests/fuzz/icon_seeds. A crash, a sanitizer report or a broken check fails the stage.
set -euo pipefail
build=build/fuzz
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUERLO_FUZZ=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
  >/dev/null
cmake --build "$build" -j "${QUERLO_JOBS:-2}" --target links_fuzz icon_header_fuzz
# New inputs go into the first directory (kept between runs); the seeds are only read.
fuzz() { # TARGET SECONDS SEEDS
  mkdir -p "$build/corpus-$1"
  "$build/tests/fuzz/$1" -max_total_time="$2" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/$1-" -print_final_stats=1 "$build/corpus-$1" "$3" \
    2>"$build/$1.log" ||
    { tail -n 60 "$build/$1.log"; echo "fuzz: $1 failed (log: $build/$1.log)"; exit 1; }
  grep -E '^(Done|stat::number_of_executed_units)' "$build/$1.log" || true
}
fuzz links_fuzz 60 tests/fixtures
fuzz icon_header_fuzz 20 tests/fuzz/icon_seeds
echo "fuzz: clean"
