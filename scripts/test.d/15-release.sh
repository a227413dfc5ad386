#!/usr/bin/env bash
# The configuration a packager or a distribution builds: Release, with the tests, which it runs.
# The other Linux stages build Debug (sanitizers) or RelWithDebInfo (fuzzing); the optimiser at
# -O3 sees code paths they do not, and warns about them.
set -euo pipefail
build=build/linux-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$QUERLO_JOBS"
ctest --test-dir "$build" --output-on-failure -j "$QUERLO_JOBS"
