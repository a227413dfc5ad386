#!/usr/bin/env bash
# Every C++ source is formatted with clang-format.
set -euo pipefail
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror
echo "format: clean"
