#!/usr/bin/env bash
# The Windows builds and the Windows-side tests:
#   1. the 32-bit product build, with its tests registered to run under Wine (the rig,
#      scripts/wine-rig.sh, names this build and the loader for every stage);
#   2. the same sources for 64-bit Windows, built only: a check of the pointer-width code;
#   3. every .exe of both builds may import Windows' own DLLs only;
#   4. the 32-bit tests run under Wine in a throw-away rig.
# Build directories: build/win32 (the rig's RIG_BUILD) and build/win64 (QUERLO_WIN64_BUILD).
set -euo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}"
jobs=${QUERLO_JOBS:-2}
# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
win32=$RIG_BUILD
win64=${QUERLO_WIN64_BUILD:-build/win64}

fail() {
  echo "30-windows: FAILED: $*" >&2
  exit 1
}

# DLLs an executable may import: Windows' own, present on every Windows the program supports.
allowed_dlls='^(kernel32|user32|gdi32|shell32|comdlg32|comctl32|advapi32|msvcrt|ole32|winhttp)\.dll$'

build() {
  local dir=$1 toolchain=$2
  shift 2
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$toolchain" \
    -DCMAKE_BUILD_TYPE=Release "$@" >"$dir/configure.log" 2>&1 ||
    { cat "$dir/configure.log" >&2; fail "configuring $dir"; }
  cmake --build "$dir" -j "$jobs" || fail "building $dir"
}

# Reads each program's import table and fails on any DLL outside the allowed list.
check_imports() {
  local dir=$1 objdump=$2 count=0 exe dll bad=0
  while IFS= read -r -d '' exe; do
    count=$((count + 1))
    local dlls
    dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p') ||
      fail "cannot read the imports of $exe"
    [ -n "$dlls" ] || fail "no imports found in $exe"
    while IFS= read -r dll; do
      if ! printf '%s\n' "$dll" | tr '[:upper:]' '[:lower:]' | grep -Eq "$allowed_dlls"; then
        echo "30-windows: $exe imports $dll, which is not one of Windows' own DLLs" >&2
        bad=1
      fi
    done <<<"$dlls"
  done < <(find "$dir" -name CMakeFiles -prune -o -name '*.exe' -type f -print0)
  [ "$count" -gt 0 ] || fail "no .exe found in $dir"
  [ "$bad" -eq 0 ] || fail "foreign DLL imports in $dir"
  echo "30-windows: imports of $count program(s) in $dir: Windows' own DLLs only"
}

rig_build || fail "building $win32"
build "$win64" mingw-x86_64.cmake
check_imports "$win32" "$RIG_OBJDUMP"
check_imports "$win64" x86_64-w64-mingw32-objdump

[ -x "$RIG_WINE" ] || fail "$RIG_WINE is missing (scripts/install-deps.sh windows)"
scripts/wine-rig.sh run -- ctest --test-dir "$win32" --output-on-failure --timeout 300 ||
  fail "Windows tests under Wine"
