#!/usr/bin/env bash
# Benchmarks the link reader on a 32,767-line link file (Release, no sanitizers) and prints
# each reading's time as a ratio to splitting the same bytes into lines as often; then the
# companion's import of 10,000 search shortcuts as a ratio to parsing the list alone.
# Usage: [QUERLO_BENCH_BUILD=DIR] scripts/bench.sh [extra Google Benchmark flags]
# (the build directory is build/bench unless QUERLO_BENCH_BUILD names another)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh linux
build=${QUERLO_BENCH_BUILD:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUERLO_SANITIZE=OFF \
  -DQUERLO_BENCH=ON >/dev/null
cmake --build "$build" -j "${QUERLO_JOBS:-2}" --target links_bench import_bench
# The real list's shape, for querlo-links check's memory.
python3 scripts/gen-real-list.py "$build/real-list.txt"
export QUERLO_REAL_LIST=$build/real-list.txt
# Repetitions in random order, so a burst of load elsewhere does not fall on one side only.
"$build/tests/bench/links_bench" --benchmark_repetitions=10 --benchmark_min_time=0.2 \
  --benchmark_enable_random_interleaving=true "$@"
# The companion's import of 10,000 search shortcuts, as a ratio to parsing the list alone.
"$build/tests/bench/import_bench" --benchmark_repetitions=5 --benchmark_min_time=0.2 \
  --benchmark_enable_random_interleaving=true
