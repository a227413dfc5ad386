#!/usr/bin/env bash
# A user's first start and Help, end to end under Wine, on querlo.exe and querlo.html from the
# release archive, in a prefix where the program has never run (RIG_FIRST_RUN=1):
#   - the first start says "Querlo is ready..." in a balloon from the icon, naming both hotkeys,
#     and marks it said, System/first-run-done "True", the key's only value; the next start
#     says nothing;
#   - Help, with querlo.html beside the program and no querlo.hlp, opens the guide in the
#     default browser: the rig's stand-in, which records what it was given.
# Screenshots go to $QUERLO_SHOTS (default /tmp/querlo-shots), never into the repository.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo_tray_driver || exit 1
driver_exe=$build/tests/e2e/tray/querlo_tray_driver.exe
zip_path=$(QUERLO_JOBS=${QUERLO_JOBS:-2} scripts/dist.sh | tail -1) && [ -f "$zip_path" ] ||
  { echo "52-first-run-e2e: scripts/dist.sh did not make the archive" >&2; exit 1; }

RIG_FIRST_RUN=1 rig_start || exit 1

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
shot() { import -window root "$shots/first-run-$1.png" && echo "screenshot $shots/first-run-$1.png"; }

app=$RIG_DIR/app
mkdir -p "$app"
unzip -q -o -d "$app" "$zip_path" querlo.exe Main.txt querlo.html || exit 1
guide_unix=$app/querlo.html

# The program's key: "absent", or "present" with the number of its values (its sections' too).
querlo_key() {
  local listing
  listing=$("$RIG_WINE" reg query 'HKCU\Software\Querlo' /s 2>/dev/null | tr -d '\r') ||
    { echo absent; return; }
  echo "present, $(grep -c 'REG_' <<<"$listing") values"
}

start_querlo() {
  rig_spawn "$app/querlo.exe"
  querlo_pid=$RIG_LAST_PID
}
# The start-up has run to its end, the balloon's request included, once the tray takes a
# script's command: the program answers none before its message loop runs, and the balloon is
# asked for before that, the notification area showing it while it handles the request.
started() {
  drive command show -- expect bar visible
}

echo "--- the first start: one balloon naming both hotkeys; the word marked said"
need check "no HKCU\\Software\\Querlo before the first start" "$(querlo_key)" "absent"
start_querlo
# Asked at once, while the program starts: the balloon stays up for 10 s only.
drive expect balloon-text "Querlo is ready. Ctrl+Alt+Space opens the search bar; \
Ctrl+Alt+Shift+Space searches the selected text. Right-click this icon for Settings."
shot balloon
need started
check "HKCU\\Software\\Querlo after the first start" "$(querlo_key)" "present, 1 values"
check "the word marked said" "$("$RIG_WINE" reg query 'HKCU\Software\Querlo\System' /v first-run-done 2>/dev/null |
  tr -d '\r' | awk '$1 == "first-run-done" { print $3 }')" "True"
drive command exit
expect_ended "Exit"
drive expect balloon absent

echo "--- the next start says nothing"
start_querlo
need started
drive expect balloon absent

echo "--- Help opens the guide beside the program in the browser"
# Windows opens a web page in the default browser; the fresh prefix knows no .html at all.
# Wine's htmlfile class hands it to winebrowser, and so to the rig's stand-in, as a file:
# address. (Wine's classes root is the machine's alone: HKCU's classes would not be seen.)
"$RIG_WINE" reg add 'HKLM\Software\Classes\.html' /ve /d htmlfile /f >/dev/null 2>&1
drive command help
expect_opened 1 "file://$guide_unix"
drive expect dialog "Help File Error!" absent
drive command exit
expect_ended "Exit"

echo "first run and help end to end: $failed failed"
[ "$failed" -eq 0 ]
