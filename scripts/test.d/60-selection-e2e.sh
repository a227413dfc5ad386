#!/usr/bin/env bash
# The selection hotkey and terms from the command line, end to end under Wine, on querlo.exe
# from the release archive: a window of tests/e2e/selection's driver holds selected text in the
# front, xdotool presses Ctrl+Alt+Shift+Space, and the bar must show the terms while the
# clipboard holds what it held before, with Keep On Top on; then nothing selected, a window of
# the console's class, a program on the user's no-copy list, and Keep On Top off. Then
# `querlo.exe TERMS...`: handed over while Querlo runs (taken, searched, kept in the history;
# refused while its About box is up), and a first start with terms.
# Screenshots go to $QUERLO_SHOTS (default /tmp/querlo-shots), never into the repository.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo_tray_driver querlo_selection_driver || exit 1
tray_driver=$build/tests/e2e/tray/querlo_tray_driver.exe
selection_driver=$build/tests/e2e/selection/querlo_selection_driver.exe
zip_path=$(QUERLO_JOBS=${QUERLO_JOBS:-2} scripts/dist.sh | tail -1) && [ -f "$zip_path" ] ||
  { echo "60-selection-e2e: scripts/dist.sh did not make the archive" >&2; exit 1; }

rig_start || exit 1
rig_paint_frames

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
# The engines' icons stay off: their hosts are not this machine's.
reg_set System icons False
shot() { import -window root "$shots/selection-$1.png" && echo "screenshot $shots/selection-$1.png"; }
tray() { driver_exe=$tray_driver drive "$@"; }
sel() { driver_exe=$selection_driver drive "$@"; }
# A step that the rest depends on: stop here when it failed.
required() {
  local before=$failed
  "$@"
  [ "$failed" -eq "$before" ] || { echo "selection end to end: stopped, $failed failed"; exit 1; }
}

app=$RIG_DIR/app
mkdir -p "$app"
# Into this run's own folder: a second run at once (the soaks) unpacks the same archive.
unzip -q -o -d "$app" "$zip_path" querlo.exe || exit 1
cp data/Main.txt "$app/Main.txt"
app_exe=$app/querlo.exe

start_querlo() { # [TERMS...]
  rig_spawn "$app_exe" "$@"
  querlo_pid=$RIG_LAST_PID
}
# The target window of the driver, with TEXT and START..END selected, in front: TARGET ARGS...
start_target() {
  rig_spawn "$selection_driver" target "$@"
  target_pid=$RIG_LAST_PID
  required sel front -- expect front
}
stop_target() {
  sel close-target
  wait "$target_pid" 2>/dev/null
}
# Wine hears a hotkey only from keys pressed in one of its windows, and X gives the keys to the
# window under the pointer (there is no window manager): the target's.
press_selection_hotkey() {
  local x y
  read -r x y < <(driver_exe=$selection_driver ask where target)
  xdotool mousemove "$x" "$y" key ctrl+alt+shift+space
}
into_terms() {
  local x y
  read -r x y < <(driver_exe=$tray_driver ask where bar text)
  xdotool mousemove "$x" "$y"
}

echo "--- start-up: both hotkeys are Querlo's"
# With Keep On Top, the default: a bar that loses the focus to the target window puts itself
# back on top without taking the front back from it.
start_querlo
required sel expect tray -- expect hotkey-taken

echo "--- a selection over several lines: the terms in the bar, the clipboard as it was"
required sel set-clipboard "earlier text"
# "first line", a line break, "second<TAB>line": characters 6 to 23 are "line", the break (two
# characters), "second", the tab and "line".
start_target $'first line\\nsecond\tline\\nthird' 6 23
press_selection_hotkey
sel expect terms "line second line" -- expect copies 1 -- expect clipboard "earlier text" -- \
  expect marked yes
tray expect bar visible
shot terms
echo "--- typing a keyword at the end and Enter searches with it"
into_terms
xdotool type --delay 30 ' !w'
xdotool key Return
expect_opened 1 "https://en.wikipedia.org/wiki/Special:Search?search=line+second+line"
tray expect bar visible  # kept on top
stop_target

echo "--- a keyword in the selection: the label names its engine"
required sel set-clipboard "earlier text"
start_target 'see !w tray icon here' 4 16
press_selection_hotkey
sel expect terms "!w tray icon" -- expect label "Wikipedia (Reference)" -- \
  expect clipboard "earlier text"
shot keyword
stop_target

echo "--- nothing selected: the label says so, the clipboard is left alone and not used"
sel set-clipboard "not the selection"
start_target 'nothing selected here' 3 3
press_selection_hotkey
sel expect label "No text was selected" -- expect copies 1 -- \
  expect clipboard "not the selection" -- expect marked no
check "the terms box keeps its terms" "$(driver_exe=$tray_driver ask text-of bar)" "!w tray icon"
shot nothing-selected
stop_target

echo "--- a console window gets no keys: its clipboard text is taken as it is"
sel set-clipboard 'console\nwords'
start_target --console 'never copied' 0 5
press_selection_hotkey
sel expect terms "console words" -- expect copies 0 -- expect clipboard 'console\nwords' -- \
  expect marked no
stop_target

echo "--- a program on the user's no-copy list gets no keys either"
reg_set System no-copy 'other.exe; QUERLO_SELECTION_DRIVER'
sel set-clipboard 'listed words'
start_target 'never copied' 0 5
press_selection_hotkey
sel expect terms "listed words" -- expect copies 0 -- expect clipboard 'listed words'
stop_target
reg_set System no-copy ''

echo "--- with Keep On Top off as well"
tray command ontop
check "Keep On Top is off" "$(reg_value System ontop)" "False"
required sel set-clipboard "earlier text"
start_target 'off the top here' 4 11
press_selection_hotkey
sel expect terms "the top" -- expect copies 1 -- expect clipboard "earlier text"
stop_target

echo "--- querlo.exe TERMS while Querlo runs: handed over and searched"
opened=$(rig_opened | wc -l)
timeout 60 "$RIG_WINE" "$app_exe" '!w' einstein 2>"$RIG_DIR/second.err"
check "the second start ends with status 0" "$?" "0"
expect_opened $((opened + 1)) "https://en.wikipedia.org/wiki/Special:Search?search=einstein"
check "the search goes into the history" "$(reg_value History 1)" "!w einstein"
timeout 60 "$RIG_WINE" "$app_exe" '!w einstein quoted' 2>>"$RIG_DIR/second.err"
check "one quoted argument: status 0" "$?" "0"
expect_opened $((opened + 2)) "https://en.wikipedia.org/wiki/Special:Search?search=einstein+quoted"
check "nothing on standard error" "$(tr -d '\r' <"$RIG_DIR/second.err")" ""

echo "--- terms with no keyword while the list shows categories: the bar, for the pick"
timeout 60 "$RIG_WINE" "$app_exe" tray icon
check "status 0" "$?" "0"
sel expect terms "tray icon"
check "nothing was opened" "$(rig_opened | wc -l)" "$((opened + 2))"

echo "--- while Querlo's About box is up the terms are refused, for 5 s"
tray command about -- expect dialog About shown
start=$(date +%s)
timeout 60 "$RIG_WINE" "$app_exe" '!w' refused 2>"$RIG_DIR/refused.err"
check "the start ends with status 1" "$?" "1"
[ $(($(date +%s) - start)) -ge 5 ] && pass "it offered them for 5 s" ||
  fail "it gave up after $(($(date +%s) - start)) s"
grep -q 'did not take the terms' "$RIG_DIR/refused.err" && pass "it says so on standard error" ||
  fail "standard error: '$(tr -d '\r' <"$RIG_DIR/refused.err")'"
tray close About -- expect dialog About absent
check "nothing was opened" "$(rig_opened | wc -l)" "$((opened + 2))"
tray command exit
expect_ended "Exit"

echo "--- a first start with terms searches once it is up, and stays"
start_querlo '!w' first start
expect_opened $((opened + 3)) "https://en.wikipedia.org/wiki/Special:Search?search=first+start"
sel expect tray
kill -0 "$querlo_pid" 2>/dev/null && pass "it stays" || fail "it ended"
tray command exit
expect_ended "Exit"

echo "selection end to end: $failed failed"
[ "$failed" -eq 0 ]
