#!/usr/bin/env bash
# The search history end to end under Wine, on the rig's build of querlo.exe (the shipped
# 32-bit one): searches typed and sent for real (xdotool) are kept in the registry, offered in
# the terms box's drop-down as one types, and recalled after a restart with Down and Enter; the
# drop-down is checked for its place (above the box while the bar sits low, below it in the
# boxed layout), for leaving the keyboard in the box, and for going with Esc and with the bar.
# Then suggestions, against a suggestion source on this machine's loopback (the test server of
# tests/support): nothing sent while off; the selected engine's or the keyword's source asked;
# a source that never answers and one that answers garbage change nothing.
# Screenshots go to $QUERLO_SHOTS (default /tmp/querlo-shots), never into the repository.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo querlo_tray_driver querlo_bar_driver querlo_history_driver || exit 1
exe=$build/src/tray/querlo.exe
tray_driver=$build/tests/e2e/tray/querlo_tray_driver.exe
bar_driver=$build/tests/e2e/bar/querlo_bar_driver.exe
history_driver=$build/tests/e2e/history/querlo_history_driver.exe

rig_start || exit 1
rig_paint_frames

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
# The engines' icons stay off: their hosts are not this machine's.
reg_set System icons False
shot() { import -window root "$shots/history-$1.png" && echo "screenshot $shots/history-$1.png"; }
tray() { driver_exe=$tray_driver drive "$@"; }
bar() { driver_exe=$bar_driver drive "$@"; }
history() { driver_exe=$history_driver drive "$@"; }

app=$RIG_DIR/app
mkdir -p "$app"
cp "$exe" "$app/querlo.exe"
printf '%s\r\n' "Web" "Finder|||https://find.example/?q=|1|---General search" \
  "Wiki !w|||https://wiki.example/?s=|1|---Encyclopedia" \
  "Slow !s|||https://slow.example/?q=|1|---A suggestion source that never answers in time" \
  "Junk !j|||https://junk.example/?q=|1|---A suggestion source that answers garbage" >"$app/Main.txt"

start_querlo() {
  rig_spawn "$app/querlo.exe"
  querlo_pid=$RIG_LAST_PID
}
# The tray drops clicks until its start-up has finished: a left press on the icon until the bar
# shows. Then the engine is picked, as after every start.
open_bar() {
  local shown=""
  for _ in $(seq 1 10); do
    "$RIG_WINE" "$tray_driver" notify 513 >/dev/null 2>&1
    if "$RIG_WINE" "$tray_driver" expect bar visible >/dev/null 2>&1; then
      shown=1
      break
    fi
  done
  [ -n "$shown" ] && pass "the bar shows" || fail "the bar shows"
  bar pick 1 -- close-list -- pick 1 -- expect label "General search"
}
start_and_open() {
  start_querlo
  need open_bar
}
# The keyboard goes to the X window under the pointer (no window manager): onto the terms box.
into_terms() {
  local x y
  read -r x y < <(driver_exe=$bar_driver ask where text)
  xdotool mousemove "$x" "$y" click 1
  need history expect typing
}
clear_terms() { bar type ""; }
search() { # TEXT: typed into an empty box and sent with Enter
  clear_terms
  xdotool type --delay 30 "$1"
  xdotool key Return
}

echo "--- searches sent are kept, most recent first"
start_and_open
into_terms
search "red wine"
expect_opened 1 "https://find.example/?q=red+wine"
search "blue moon"
expect_opened 2 "https://find.example/?q=blue+moon"
search "red apple"
expect_opened 3 "https://find.example/?q=red+apple"
history expect history "red apple|blue moon|red wine" -- expect drop-down hidden

echo "--- typing offers the searches that start so; Up and Down walk them; Esc, Esc"
clear_terms
xdotool type --delay 30 "RED"
history expect drop-down shown -- expect entries "red apple|red wine" -- expect terms RED -- \
  expect drop-down above -- expect drop-down style -- expect typing
tray expect bar topmost 1 # Keep On Top, as at first run, holds with the drop-down about
shot typed-above
xdotool key Down
history expect terms "red apple"
xdotool key Down
history expect terms "red wine"
shot highlight-above
xdotool key Down
history expect terms RED
xdotool key Up
history expect terms "red wine" -- expect drop-down shown
xdotool key Escape
history expect drop-down hidden
tray expect bar visible
xdotool key Escape
tray expect bar hidden

echo "--- after a restart: Down in the empty box, then Enter, repeats the last search"
tray command exit
expect_ended "Exit"
start_and_open
into_terms
history expect terms ""
xdotool key Down
history expect drop-down shown -- expect entries "red apple|blue moon|red wine" -- \
  expect terms "red apple" -- expect typing
shot recalled
xdotool key Return
expect_opened 4 "https://find.example/?q=red+apple"
history expect drop-down hidden -- expect history "red apple|blue moon|red wine"

echo "--- a click on an entry searches it, and the keyboard stays in the box"
clear_terms
xdotool type --delay 30 "bl"
history expect entries "blue moon"
read -r ex ey < <(driver_exe=$history_driver ask where entry 0)
xdotool mousemove "$ex" "$ey" click 1
expect_opened 5 "https://find.example/?q=blue+moon"
history expect drop-down hidden -- expect typing -- expect history "blue moon|red apple|red wine"

echo "--- the boxed layout, high on the screen: the drop-down below the box"
tray command boxed -- expect bar visible
into_terms
clear_terms
xdotool key Down
history expect drop-down shown -- expect drop-down below -- expect drop-down style
xdotool key Down
history expect terms "red apple"
shot below
echo "--- it goes when the bar hides"
tray command hide -- expect bar hidden
history expect drop-down hidden

echo "--- System/history 0 clears the kept searches at the next start"
tray command exit
expect_ended "Exit"
reg_set System history 0
start_and_open
history expect history ""
into_terms
xdotool key Down
history expect drop-down hidden
tray command exit
expect_ended "Exit"

echo "--- suggestions: with the setting off, the source hears nothing"
python3 tests/support/suggest_server.py --port-file "$RIG_DIR/suggest.port" \
  --log "$RIG_DIR/suggest.log" --slow 60 --lifetime 600 &
server_pid=$!
for _ in $(seq 1 100); do
  [ -s "$RIG_DIR/suggest.port" ] && break
  sleep 0.1
done
port=$(cat "$RIG_DIR/suggest.port" 2>/dev/null)
need check "the suggestion source listens" "$([ -n "$port" ] && echo yes)" yes
source_at="http://127.0.0.1:$port"
printf '%s\r\n' "https://find.example/|||$source_at/good?q=|1|" \
  "https://wiki.example/|||$source_at/good?from=wiki&q=|1|" \
  "https://slow.example/|||$source_at/slow?q=|1|" \
  "https://junk.example/|||$source_at/garbage?q=|1|" >"$app/Suggest.txt"
asked() { grep -c "$1" "$RIG_DIR/suggest.log" 2>/dev/null || true; }
# Waits up to 15 s for the source to have heard a request: PATTERN.
wait_asked() {
  for _ in $(seq 1 150); do
    [ "$(asked "$1")" -gt 0 ] && return 0
    sleep 0.1
  done
}
start_and_open
into_terms
xdotool type --delay 30 "mun"
history expect terms mun
sleep 2 # what a request would take to arrive, though none may
check "nothing is sent while suggestions are off" "$(wc -l <"$RIG_DIR/suggest.log")" "0"
history expect drop-down hidden
tray command exit
expect_ended "Exit"

echo "--- suggestions on: the selected engine's source, Down and Enter search one"
reg_set System suggest True
start_and_open
into_terms
xdotool type --delay 30 "mun"
history expect drop-down shown -- expect entries "munich|munichsee"
# On a busy machine the typing can be slow enough for "m" or "mu" to be asked first, and the
# list on show stays until the answer for "mun" replaces it: wait for that request itself.
wait_asked 'GET /good?q=mun HTTP'
check "the terms are asked of the engine's source" "$(asked 'GET /good?q=mun HTTP')" "1"
shot suggestions
xdotool key Down
history expect terms "munich"
xdotool key Return
expect_opened 6 "https://find.example/?q=munich"

echo "--- a keyword's engine is the source, and the keyword word stays where it was typed"
clear_terms
xdotool type --delay 30 '!w mun'
history expect entries "munich|munichsee"
wait_asked 'GET /good?from=wiki&q=mun HTTP'
check "the keyword's source is asked, without the word" "$(asked 'GET /good?from=wiki&q=mun HTTP')" "1"
xdotool key Down
history expect terms '!w munich'
xdotool key Return
expect_opened 7 "https://wiki.example/?s=munich"

echo "--- a source that never answers holds nothing up; garbage shows nothing"
clear_terms
xdotool type --delay 30 '!s mun'
wait_asked 'GET /slow?q=mun HTTP' # under way; the source holds it for a minute
xdotool key Return
expect_opened 8 "https://slow.example/?q=mun"
check "the silent source was asked" "$(asked 'GET /slow?q=mun HTTP')" "1"
clear_terms
xdotool type --delay 30 '!j mun'
wait_asked 'GET /garbage?q=mun HTTP'
check "the garbage source was asked" "$(asked 'GET /garbage?q=mun HTTP')" "1"
history expect drop-down hidden -- expect terms '!j mun' -- expect typing
xdotool key Return
expect_opened 9 "https://junk.example/?q=mun"
tray command exit
expect_ended "Exit"
kill "$server_pid" 2>/dev/null
wait "$server_pid" 2>/dev/null

echo "history end to end: $failed failed"
[ "$failed" -eq 0 ]
