#!/usr/bin/env bash
# Runs every test: each stage in scripts/test.d, in order. Stops at the first failing stage.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh all

export QUERLO_ROOT=$PWD
export QUERLO_JOBS=${QUERLO_JOBS:-$(nproc)}
# The project's own checks fail on a warning; a user's build (no such variable) does not.
export QUERLO_WERROR=ON
passed=0
failed=0
for stage in scripts/test.d/*.sh; do
  echo "=== ${stage##*/}"
  if bash "$stage"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "=== ${stage##*/} FAILED"
    break
  fi
done
echo "stages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
