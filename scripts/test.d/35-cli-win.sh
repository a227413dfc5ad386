#!/usr/bin/env bash
# querlo-links.exe, as the release archive ships it:
#   1. the archive holds both programs, Main.txt, the guide querlo.html and README.txt; each
#      program is 32-bit, of the right subsystem, and imports Windows' own DLLs only;
#   2. the companion's table of cases (tests/cli) runs against it under Wine, with the
#      expectations and fixture files of the Linux build. The Linux test program drives it:
#      stage 10's build (build/linux-asan) supplies cli_tests;
#   3. querlo.exe, stripped as shipped, is within its budget of 1 MiB (a size, so the same at
#      every run; checked last, so that a program grown too large still has the rest checked).
set -euo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}"
# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
linux=build/linux-asan

fail() {
  echo "35-cli-win: FAILED: $*" >&2
  exit 1
}
check() {
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
  echo "35-cli-win: ok: $1"
}

zip_path=$(QUERLO_JOBS=${QUERLO_JOBS:-2} scripts/dist.sh | tail -1) && [ -f "$zip_path" ] ||
  fail "scripts/dist.sh did not make the archive"
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/querlo-cli-win.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
unzip -q -o "$zip_path" -d "$unpacked" || fail "cannot unpack $zip_path"
check "the archive's files" "$(unzip -Z1 "$zip_path" | sort | tr '\n' ' ')" \
  "Main.txt README.txt querlo-links.exe querlo.exe querlo.html "
for program in querlo.exe:'Windows GUI' querlo-links.exe:'Windows CUI'; do
  exe=$unpacked/${program%%:*} subsystem=${program#*:}
  headers=$("$RIG_OBJDUMP" -p "$exe") || fail "cannot read the headers of $exe"
  grep -q 'Magic.*(PE32)' <<<"$headers" && grep -q "Subsystem.*($subsystem)" <<<"$headers" ||
    fail "${program%%:*} is no 32-bit program of the $subsystem subsystem"
  foreign=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' |
    grep -Ev '^(kernel32|user32|gdi32|shell32|comdlg32|comctl32|advapi32|msvcrt|ole32|winhttp)\.dll$' ||
    true)
  check "${program%%:*} imports Windows' own DLLs only" "$foreign" ""
done
# The guide: README's three sections as chapters, each in the table of contents, and a page of
# one file (its stylesheet inlined, README's pictures in it as data: addresses, the Settings
# and Add Engine windows' among them); README.txt a short note that points to it.
for section in using-querlo link-files querlo-links; do
  grep -q "<h2 id=\"$section\">" "$unpacked/querlo.html" || fail "querlo.html has no chapter $section"
  grep -q "<a href=\"#$section\">" "$unpacked/querlo.html" ||
    fail "querlo.html's contents do not list $section"
done
grep -q '<style>' "$unpacked/querlo.html" && ! grep -Eq '<link|<script' "$unpacked/querlo.html" &&
  ! grep -Eo 'src="[^"]*' "$unpacked/querlo.html" | grep -qv '^src="data:' ||
  fail "querlo.html is not a page of one file with its stylesheet and pictures inlined"
grep -q '<img src="data:image/png;base64,[^"]*" alt="The Settings window"' "$unpacked/querlo.html" ||
  fail "querlo.html does not show the Settings window"
grep -q '<img src="data:image/png;base64,[^"]*" alt="The Add Engine window"' "$unpacked/querlo.html" ||
  fail "querlo.html does not show the Add Engine window"
check "querlo.html has CR LF line ends only" "$(grep -c $'\r$' "$unpacked/querlo.html")" \
  "$(wc -l <"$unpacked/querlo.html")"
grep -q 'querlo\.html' "$unpacked/README.txt" && ! grep -q '^#' "$unpacked/README.txt" ||
  fail "README.txt is not the short note that names the guide"

cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUERLO_SANITIZE=ON -DQUERLO_BENCH=ON \
  >/dev/null || fail "configuring $linux"
cmake --build "$linux" -j "${QUERLO_JOBS:-2}" --target cli_tests discover_http_tests ||
  fail "building cli_tests and discover_http_tests"
[ -x "$RIG_WINE" ] || fail "$RIG_WINE is missing (scripts/install-deps.sh windows)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  scripts/wine-rig.sh run -- env QUERLO_LINKS_EXE="$unpacked/querlo-links.exe" \
  QUERLO_WINE="$RIG_WINE" "$linux/tests/cli/cli_tests" ||
  fail "the table of cases against querlo-links.exe"
echo "35-cli-win: the table of cases passes against querlo-links.exe"
# discover against the tests' own site on 127.0.0.1 and add, through XmlLite and WinHTTP.
scripts/wine-rig.sh run -- env QUERLO_LINKS_EXE="$unpacked/querlo-links.exe" \
  QUERLO_WINE="$RIG_WINE" "$linux/tests/discover/discover_http_tests" ||
  fail "discover and add against querlo-links.exe"
echo "35-cli-win: discover and add pass against querlo-links.exe"
budget=$((1024 * 1024))
size=$(stat -c %s "$unpacked/querlo.exe") || fail "cannot read the size of querlo.exe"
[ "$size" -le "$budget" ] ||
  fail "querlo.exe is $size bytes stripped, above its budget of 1 MiB ($budget bytes)"
echo "35-cli-win: ok: querlo.exe is $size bytes stripped, within its budget of 1 MiB"
