#!/usr/bin/env bash
# Builds the release: dist/querlo-2.1-win32.zip with
#   querlo.exe        the 32-bit program (MinGW-w64, statically linked, symbols stripped)
#   querlo-links.exe  the command-line companion, built and stripped the same way
#   Main.txt          the default link file, beside the program where it looks for it
#   querlo.html       the user's guide: the "Using Querlo", "Link files" and "querlo-links"
#                     sections of README.md as a web page with a table of contents, made by
#                     pandoc with the template and stylesheet of data/guide (inlined, and the
#                     pictures as data: addresses: one file)
#   README.txt        a short note: what the files are, how to start, where the guide is
# All text files with Windows line ends. Build directory: build/dist-win32 (QUERLO_DIST_BUILD).
set -euo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/..}"
build=${QUERLO_DIST_BUILD:-build/dist-win32}
version=$(sed -n 's/^project(querlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "dist: no version in CMakeLists.txt" >&2; exit 1; }
zip_name=querlo-$version-win32.zip
# Stages run side by side each make the release: one builds it while the others wait.
mkdir -p "$build"
exec 9>"$build/.dist.lock"
flock 9

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DQUERLO_TESTS=OFF >/dev/null
cmake --build "$build" -j "${QUERLO_JOBS:-2}" --target querlo querlo-links

stage=$(mktemp -d "${TMPDIR:-/tmp}/querlo-dist.XXXXXX")
partial=dist/.$zip_name.$$
trap 'rm -rf "$stage" "$partial"' EXIT
i686-w64-mingw32-strip -o "$stage/querlo.exe" "$build/src/tray/querlo.exe"
i686-w64-mingw32-strip -o "$stage/querlo-links.exe" "$build/src/cli/querlo-links.exe"

# Main.txt must keep its CR LF line ends: the program ends lines at CR, not at LF alone.
if [ "$(grep -c $'\r$' data/Main.txt)" -ne "$(wc -l <data/Main.txt)" ]; then
  echo "dist: data/Main.txt has lines without CR LF" >&2
  exit 1
fi
cp data/Main.txt "$stage/Main.txt"

# The guide: the three sections, cut from README.md by their headings, so that it is written
# once. GitHub's Markdown, as README.md is written for it; its "##" sections are the page's
# chapters under the title, their "###" parts in the table of contents too.
command -v pandoc >/dev/null || { echo "dist: pandoc is missing (scripts/install-deps.sh)" >&2; exit 1; }
awk '/^## / { keep = ($0 == "## Using Querlo" || $0 == "## Link files" ||
                     $0 == "## querlo-links") } keep' README.md >"$stage/guide.md"
for section in "Using Querlo" "Link files" "querlo-links"; do
  grep -qx "## $section" "$stage/guide.md" ||
    { echo "dist: README.md has no \"$section\" section" >&2; exit 1; }
done
{
  echo '<style>'
  cat data/guide/guide.css
  echo '</style>'
} >"$stage/style.html"
pandoc --from gfm --to html5 --standalone --self-contained --toc --toc-depth 3 \
  --template data/guide/template.html --include-in-header "$stage/style.html" \
  --metadata title="Querlo $version" --metadata pagetitle="Querlo $version: user's guide" \
  "$stage/guide.md" | sed 's/\r$//; s/$/\r/' >"$stage/querlo.html"
sed "s/@VERSION@/$version/; s/\r$//; s/$/\r/" data/guide/README.txt >"$stage/README.txt"

# Made under a name of its own and renamed into place: stages run at once (two soaks) each make
# the archive, and one must never find it removed, or half written, by another.
mkdir -p dist
(cd "$stage" && zip -q -X "$OLDPWD/$partial" querlo.exe querlo-links.exe Main.txt querlo.html \
  README.txt)
mv -f "$partial" "dist/$zip_name"
echo "dist/$zip_name"
