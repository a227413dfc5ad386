#!/usr/bin/env bash
# The Settings window end to end under Wine, on querlo.exe from the release archive: opened from
# the menu and by its command, hotkeys recorded with real keys (xdotool) and in force at once
# after OK, the rules and a hotkey held by another program refused under their fields, Cancel,
# the start-at-sign-in box against the Run and StartupApproved values, and the history switch.
# The window is worked with the keyboard (Enter, Esc, access keys) and real clicks; the driver
# (tests/e2e/settings) finds its controls and reads them, the tray's driver works the bar.
# Screenshots go to $QUERLO_SHOTS (default /tmp/querlo-shots).
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD
rig_build querlo_settings_driver querlo_tray_driver || exit 1
settings_driver=$build/tests/e2e/settings/querlo_settings_driver.exe
tray_driver=$build/tests/e2e/tray/querlo_tray_driver.exe
zip_path=$(QUERLO_JOBS=${QUERLO_JOBS:-2} scripts/dist.sh | tail -1) && [ -f "$zip_path" ] ||
  { echo "70-settings-e2e: scripts/dist.sh did not make the archive" >&2; exit 1; }

rig_start || exit 1
rig_paint_frames

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
shot() { import -window root "$shots/settings-$1.png" && echo "screenshot $shots/settings-$1.png"; }
settings() { local driver_exe=$settings_driver; drive "$@"; }
tray() { local driver_exe=$tray_driver; drive "$@"; }
ask_settings() { local driver_exe=$settings_driver; ask "$@"; }
ask_tray() { local driver_exe=$tray_driver; ask "$@"; }

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
approved_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run'
# The data of the value Querlo under KEY, as reg prints it; empty when absent.
startup_value() {
  "$RIG_WINE" reg query "$1" /v Querlo 2>/dev/null | tr -d '\r' |
    awk '$1 == "Querlo" { $1 = ""; $2 = ""; sub(/^  */, ""); print }'
}
# Waits a little for a value: the tray applies what OK accepted once the window has closed.
expect_value() { # WHAT COMMAND... EXPECTED (the last argument)
  local what=$1 expected=${*: -1} seen=""
  for _ in $(seq 1 30); do
    seen=$("${@:2:$#-2}")
    [ "$seen" = "$expected" ] && break
    sleep 0.1
  done
  check "$what" "$seen" "$expected"
}
reg_count() { "$RIG_WINE" reg query "HKCU\\Software\\Querlo\\$1" 2>/dev/null | tr -d '\r' | grep -c REG_SZ; }

icon_x="" icon_y=""
find_icon() {
  local where="" end=$((SECONDS + 60))
  until [[ "$where" =~ ^[0-9]+\ [0-9]+$ ]] || [ "$SECONDS" -ge "$end" ]; do
    where=$(ask_tray where tray-icon)
    [[ "$where" =~ ^[0-9]+\ [0-9]+$ ]] || sleep 0.5
  done
  [[ "$where" =~ ^[0-9]+\ [0-9]+$ ]] || { fail "no notification area window: $where"; return 1; }
  read -r icon_x icon_y <<<"$where"
}
# Wine passes a hotkey on only for keys pressed in one of its own windows, and X gives the keys
# to the window under the pointer: its notification-area window.
press_hotkey() {
  xdotool mousemove "$icon_x" "$icon_y"
  sleep 0.2
  xdotool key "$1"
}
# A real click on a control of the Settings window; keys typed next go to it.
click() {
  local x y
  read -r x y < <(ask_settings where "$1")
  xdotool mousemove "$x" "$y" click 1
  sleep 0.3
}
# Keys to the Settings window: the pointer over it, so that X gives them to it.
keys() {
  local x y
  read -r x y < <(ask_settings where window)
  xdotool mousemove "$x" "$y"
  sleep 0.2
  xdotool key "$@"
}
# Records COMBINATION into the recorder FIELD with real keys, and checks what it shows.
record() { # FIELD XDOTOOL-KEYS SHOWN
  click "$1"
  xdotool key "$2"
  settings expect recorded "$1" "$3"
}
open_settings() {
  settings command 115 -- expect window shown -- expect focus hotkey
}
# The window is hidden well before the tray has put the hotkeys back: Wine, with no window
# manager, waits about two seconds in EndDialog for the hidden window's withdrawal, and a hotkey
# pressed meanwhile is no hotkey at all. The tray takes a command again only once Settings has
# returned, with what OK accepted applied and the hotkeys registered: Hide is one that changes
# nothing a step after it looks at.
closed() {
  settings expect window absent
  tray command hide
}

# Where README suggests unpacking the zip, so that the screenshot shows the path a user would.
app=$WINEPREFIX/drive_c/Programs/Querlo
mkdir -p "$app"
# Into the run's own prefix: a soak's runs side by side would share a copy in the build.
unzip -q -o -d "$app" "$zip_path" querlo.exe || exit 1
cp data/Main.txt "$app/Main.txt"
program=$("$RIG_WINE" winepath -w "$app/querlo.exe" 2>/dev/null | tr -d '\r')
start_querlo() {
  rig_spawn "$app/querlo.exe"
  querlo_pid=$RIG_LAST_PID
  find_icon
}

echo "--- opened from the menu: what it shows, Esc closes it"
need start_querlo
# The tray takes commands once its start-up, hotkeys included, is done: Hide waits for that.
tray command hide
xdotool mousemove "$icon_x" "$icon_y" click 3
tray expect menu open
xdotool key n # Settings... by its access key
settings expect window shown -- expect focus hotkey -- \
  expect recorded hotkey Ctrl+Alt+Space -- expect checked hotkey-none 0 -- \
  expect recorded selection Ctrl+Alt+Shift+Space -- expect checked start 0 -- \
  expect text start-line "" -- expect checked suggest 0 -- expect checked icons 1 -- \
  expect checked history 1 -- \
  expect text link "$("$RIG_WINE" winepath -w "$app/Main.txt" 2>/dev/null | tr -d '\r')"
shot window
keys Escape
closed
check "Cancel writes nothing" "$(reg_count System)" "0"
press_hotkey ctrl+alt+space
tray expect bar visible

echo "--- Cancel changes nothing; the old hotkey is back"
tray command hide -- expect bar hidden
open_settings
record hotkey ctrl+alt+q Ctrl+Alt+Q
click history
click start
settings expect checked history 0 -- expect checked start 1
keys Escape
closed
check "nothing written" "$(reg_count System)" "0"
check "no Run value" "$(startup_value "$run_key")" ""
press_hotkey ctrl+alt+space
tray expect bar visible

echo "--- command 115 while the window is open brings it to the front"
open_settings
settings command 115 -- expect window front
keys Escape
closed

echo "--- a new hotkey recorded with real keys is in force after OK, the old one is not"
tray command hide -- expect bar hidden
open_settings
record hotkey ctrl+alt+q Ctrl+Alt+Q
keys Return # Enter is OK
closed
expect_value "System/hotkey written as people write it" reg_value System hotkey "Ctrl+Alt+Q"
check "the selection hotkey is left alone" "$(reg_value System selection-hotkey)" ""
# Had the old one still worked, it would show the bar and the new one would hide it again.
press_hotkey ctrl+alt+space
press_hotkey ctrl+alt+q
tray expect bar visible -- expect bar typing

echo "--- the rules: refused at OK under the field, which gets the focus"
open_settings
record selection shift+q Shift+Q
keys Return
settings expect window shown -- expect text selection-line "A hotkey needs Ctrl, Alt or Win." \
  -- expect focus selection
record selection ctrl+alt+q Ctrl+Alt+Q
settings expect text selection-line ""
keys Return
settings expect window shown -- \
  expect text selection-line "This is the hotkey already: choose another." -- \
  expect focus selection
shot refused
keys Escape
closed
check "nothing written" "$(reg_value System selection-hotkey)" ""

echo "--- a hotkey held by another program: the line names it, nothing is applied"
rig_spawn "$tray_driver" hold-hotkey Ctrl+Alt+W 120 >"$RIG_DIR/holder.out" 2>&1
holder_pid=$RIG_LAST_PID
holds() { grep -q '^PASS the driver holds' "$RIG_DIR/holder.out"; }
for _ in $(seq 1 600); do
  holds && break
  kill -0 "$holder_pid" 2>/dev/null || break
  sleep 0.1
done
need check "another program holds Ctrl+Alt+W" "$(holds && echo yes)" yes
open_settings
# Its keys go to the program that holds it, so the driver puts it into the recorder.
settings set-recorded hotkey Ctrl+Alt+W -- expect recorded hotkey Ctrl+Alt+W
click suggest
keys Return
settings expect window shown -- \
  expect text hotkey-line "Ctrl+Alt+W is in use by another program." -- expect focus hotkey
keys Escape
closed
check "the hotkey stays" "$(reg_value System hotkey)" "Ctrl+Alt+Q"
check "suggestions stay off" "$(reg_value System suggest)" ""
kill "$holder_pid" 2>/dev/null
wait "$holder_pid" 2>/dev/null
tray command hide -- expect bar hidden
press_hotkey ctrl+alt+q
tray expect bar visible

echo "--- start at sign-in: Task Manager's switch honoured, the Run value written and removed"
"$RIG_WINE" reg add "$run_key" /v Querlo /d "\"$program\"" /f >/dev/null 2>&1
"$RIG_WINE" reg add "$approved_key" /v Querlo /t REG_BINARY /d 030000000a0b0c0d0e0f1011 /f \
  >/dev/null 2>&1
open_settings
settings expect checked start 0
# Tab out of the recorder first: there Alt+I would be recorded as the new hotkey.
keys Tab alt+i # the box by its access key
settings expect checked start 1 -- expect recorded hotkey Ctrl+Alt+Q
keys Return
closed
expect_value "the Run value is the program's quoted path" startup_value "$run_key" "\"$program\""
expect_value "StartupApproved says enabled" startup_value "$approved_key" "020000000000000000000000"
open_settings
settings expect checked start 1
click start
keys Return
closed
expect_value "the Run value is removed" startup_value "$run_key" ""
expect_value "the StartupApproved value is removed" startup_value "$approved_key" ""
"$RIG_WINE" reg add "$run_key" /v Querlo /d '"C:\Old\querlo.exe"' /f >/dev/null 2>&1
open_settings
settings expect checked start 0 -- \
  expect text start-line 'Now starting at sign-in: C:\Old\querlo.exe'
shot another-copy
keys Escape
closed
check "another copy's entry stays" "$(startup_value "$run_key")" '"C:\Old\querlo.exe"'
"$RIG_WINE" reg delete "$run_key" /v Querlo /f >/dev/null 2>&1

echo "--- Show engine icons off by its access key, and on again: stored at OK"
open_settings
keys Tab alt+w
settings expect checked icons 0
keys Return
settings expect window absent
expect_value "System/icons" reg_value System icons "False"
open_settings
settings expect checked icons 0
click icons
keys Return
settings expect window absent
expect_value "System/icons back on" reg_value System icons "True"

echo "--- Keep a history off: nothing new is kept"
search() { # TERMS: typed into the bar and sent with Enter
  local before x y
  before=$(rig_opened | wc -l)
  press_hotkey ctrl+alt+q
  tray expect bar visible -- set-text "$1"
  read -r x y < <(ask_tray where bar text)
  xdotool mousemove "$x" "$y" click 1
  sleep 0.2
  xdotool key Return
  expect_opened $((before + 1)) "https://en.wikipedia.org/wiki/Special:Search?search=${1#!w }"
}
tray command hide -- expect bar hidden
search "!w before"
expect_value "the search is kept" reg_value History 1 "!w before"
open_settings
click history
settings expect checked history 0
keys Return
closed
expect_value "System/keep-history" reg_value System keep-history "False"
tray command hide -- expect bar hidden
search "!w after"
check "nothing new is kept" "$(reg_count History) $(reg_value History 1)" "1 !w before"

tray command exit
check_ended "Exit"

echo "settings end to end: $failed failed"
[ "$failed" -eq 0 ]
