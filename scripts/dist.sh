#!/usr/bin/env bash
# Builds the release: dist/querlo-2.1-win32.zip with
#   querlo.exe        the 32-bit program (MinGW-w64, statically linked, symbols stripped)
#   querlo-links.exe  the command-line companion, built and stripped the same way
#   Main.txt          the default link file, beside the program where it looks for it
#   README.txt        the user's guide: the "Using Querlo", "Link files" and "querlo-links"
#                     sections of README.md
# All text files with Windows line ends. Build directory: build/dist-win32 (QUERLO_DIST_BUILD).
set -euo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/..}"
build=${QUERLO_DIST_BUILD:-build/dist-win32}
version=$(sed -n 's/^project(querlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "dist: no version in CMakeLists.txt" >&2; exit 1; }
zip_name=querlo-$version-win32.zip

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DQUERLO_TESTS=OFF >/dev/null
cmake --build "$build" -j "${QUERLO_JOBS:-2}" --target querlo querlo-links

stage=$(mktemp -d "${TMPDIR:-/tmp}/querlo-dist.XXXXXX")
trap 'rm -rf "$stage"' EXIT
i686-w64-mingw32-strip -o "$stage/querlo.exe" "$build/src/tray/querlo.exe"
i686-w64-mingw32-strip -o "$stage/querlo-links.exe" "$build/src/cli/querlo-links.exe"

# Main.txt must keep its CR LF line ends: the program ends lines at CR, not at LF alone.
if [ "$(grep -c $'\r$' data/Main.txt)" -ne "$(wc -l <data/Main.txt)" ]; then
  echo "dist: data/Main.txt has lines without CR LF" >&2
  exit 1
fi
cp data/Main.txt "$stage/Main.txt"

# The guide: a title, then the three sections, with CR LF.
{
  echo "Querlo $version"
  echo
  awk '/^## / { keep = ($0 == "## Using Querlo" || $0 == "## Link files" ||
                       $0 == "## querlo-links") } keep' README.md
} | sed 's/\r$//; s/$/\r/' >"$stage/README.txt"
grep -q '^## Using Querlo' "$stage/README.txt" ||
  { echo "dist: README.md has no \"Using Querlo\" section" >&2; exit 1; }

mkdir -p dist
rm -f "dist/$zip_name"
(cd "$stage" && zip -q -X "$OLDPWD/dist/$zip_name" querlo.exe querlo-links.exe Main.txt README.txt)
echo "dist/$zip_name"
