#!/usr/bin/env bash
# Texts in any script end to end under Wine, in the rig's build (the shipped 32-bit one), with
# the UTF-8 code page of the manifest: a UTF-8 link file shown in the bar, Greek and Japanese
# terms typed for real (xdotool) that reach the browser stand-in whole, the program started
# from a folder with a Cyrillic name, and a link file chosen under a path with a CJK character,
# remembered across a restart. The texts are read back through the wide calls
# (tests/e2e/unicode's driver). Screenshots go to $QUERLO_SHOTS (default /tmp/querlo-shots),
# never into the repository.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"
# The shell hands the drivers and xdotool UTF-8 arguments.
export LC_ALL=C.UTF-8

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo querlo_tray_driver querlo_bar_host querlo_bar_driver querlo_unicode_driver \
  querlo_history_driver || exit 1
exe=$build/src/tray/querlo.exe
host_exe=$build/tests/e2e/bar/querlo_bar_host.exe
bar_driver=$build/tests/e2e/bar/querlo_bar_driver.exe
tray_driver=$build/tests/e2e/tray/querlo_tray_driver.exe
text_driver=$build/tests/e2e/unicode/querlo_unicode_driver.exe
history_driver=$build/tests/e2e/history/querlo_history_driver.exe

rig_start || exit 1
rig_paint_frames
typed="Zürich Ελλάδα 東京" # every character that the stage types
rig_map_keys "$typed" || exit 1

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
# The engines' icons stay off: their hosts are not this machine's.
reg_set System icons False
shot() { import -window root "$shots/unicode-$1.png" && echo "screenshot $shots/unicode-$1.png"; }
# Each driver through the shared bookkeeping: drive and ask run $driver_exe.
bar() { driver_exe=$bar_driver drive "$@"; }
tray() { driver_exe=$tray_driver drive "$@"; }
texts() { driver_exe=$text_driver drive "$@"; }
history() { driver_exe=$history_driver drive "$@"; }

windows_path() { "$RIG_WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# A link file as today's Notepad saves it: UTF-8 without a byte-order mark, CR LF line ends.
write_links() { # FILE [CATEGORY]
  printf '%s\r\n' "${2:-Wörterbücher}" \
    "Duden|||https://d.example/?q=|1|---Deutsch: Wörter und Grammatik" \
    "Λεξικό|||https://l.example/?q=|1|---Ελληνικά λεξικά" \
    "辞書|||https://j.example/?q=|1|---日本語の辞書" >"$1"
}

echo "--- a UTF-8 link file in the bar; Greek and Japanese terms typed for real"
links=$RIG_DIR/links.txt
write_links "$links"
rig_spawn "$host_exe" "$(windows_path "$links")"
host_pid=$RIG_LAST_PID
need bar expect visible 1
texts items "Querlo Home Page|Wörterbücher"
bar pick 1
texts items "UP TO CATEGORIES|Duden|Λεξικό|辞書"
bar close-list -- pick 1
texts label "Deutsch: Wörter und Grammatik"
bar pick 3
texts label "日本語の辞書"
bar pick 1
read -r x y < <(driver_exe=$bar_driver ask where text)
xdotool mousemove "$x" "$y" click 1
need history expect typing
# Wine takes up the new keymap when it next reads its X events: the same characters typed and
# read back show that it has, before the typing that is checked.
probe_keymap() {
  local attempt seen=""
  for attempt in 1 2 3; do
    xdotool type --delay 150 "$typed"
    "$RIG_WINE" "$text_driver" terms "$typed" >/dev/null 2>&1 && seen=$typed ||
      seen=$(driver_exe=$tray_driver ask text-of bar)
    bar type ""
    if [ "$seen" = "$typed" ]; then
      pass "Wine reads the keymap's new keys (at attempt $attempt)"
      return 0
    fi
    echo "keymap probe $attempt read back '$seen'"
  done
  fail "Wine reads the keymap's new keys: the probe read back '$seen'"
}
need probe_keymap
xdotool type --delay 150 "$typed"
texts terms "$typed"
shot bar
xdotool key Return
expect_opened 1 "https://d.example/?q=Zürich+Ελλάδα+東京"
bar host quit
wait "$host_pid" 2>/dev/null

echo "--- the program in a folder with a Cyrillic name finds its Main.txt there"
app=$RIG_DIR/Программы/Querlo
mkdir -p "$app"
cp "$exe" "$app/querlo.exe"
write_links "$app/Main.txt"
start_querlo() {
  rig_spawn "$app/querlo.exe"
  querlo_pid=$RIG_LAST_PID
}
# The tray drops clicks until its start-up has finished: a left press on the icon until the bar
# shows.
open_bar() {
  for _ in $(seq 1 10); do
    "$RIG_WINE" "$tray_driver" notify 513 >/dev/null 2>&1
    if "$RIG_WINE" "$tray_driver" expect bar visible >/dev/null 2>&1; then
      pass "a left press on the icon shows the bar"
      return 0
    fi
  done
  fail "a left press on the icon shows the bar"
}
start_querlo
need open_bar
tray expect dialog Querlo absent
texts items "Querlo Home Page|Wörterbücher" -- setting System Links ""
shot cyrillic-folder
tray command exit
expect_ended "Exit"

echo "--- Open Link File under a path with a CJK character, found again at the next start"
mkdir -p "$RIG_DIR/王"
write_links "$RIG_DIR/王/链接.txt" "Ελληνικά"
chosen=$(windows_path "$RIG_DIR/王/链接.txt")
start_querlo
need open_bar
tray command open
texts choose "Querlo Link File To Open" "$chosen" -- items "Querlo Home Page|Ελληνικά" -- \
  setting System Links "$chosen"
tray command exit
expect_ended "Exit"
start_querlo
need open_bar
texts items "Querlo Home Page|Ελληνικά"
shot cjk-link-file
tray command exit
expect_ended "Exit"

echo "unicode end to end: $failed failed"
[ "$failed" -eq 0 ]
