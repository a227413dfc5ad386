#!/usr/bin/env bash
# The terms reach the engine as they were typed, end to end under Wine on the rig's build of
# querlo.exe (the shipped 32-bit one): an engine picked in the bar's list and terms typed for
# real (xdotool), then GO clicked, with `C# & 100%` into a query template and `ice cream` into
# a path template. Each address goes through the shell and the stand-in browser as any search
# does; the stage then sends what the browser was given to an engine of its own on the
# loopback (tests/support/decoding_server.py), which writes down what it decoded as a web
# server reads an address: the query as form data, the path percent-decoded. The category
# stands below an engine line that holds its text, and opens its own engines.
# Screenshots go to $QUERLO_SHOTS (default /tmp/querlo-shots), never into the repository.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo querlo_tray_driver || exit 1
exe=$build/src/tray/querlo.exe
driver_exe=$build/tests/e2e/tray/querlo_tray_driver.exe

rig_start || exit 1
rig_paint_frames

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
# The engines' icons stay off: only the searches are to reach the engine.
reg_set System icons False
shot() { import -window root "$shots/terms-$1.png" && echo "screenshot $shots/terms-$1.png"; }

server=tests/support/decoding_server.py
server_log=$RIG_DIR/engine.log
python3 "$server" serve --port-file "$RIG_DIR/port" --log "$server_log" --lifetime 600 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; rig_stop' EXIT
for _ in $(seq 1 100); do
  [ -s "$RIG_DIR/port" ] && break
  sleep 0.1
done
port=$(cat "$RIG_DIR/port" 2>/dev/null)
need check "the engine listens on the loopback" "${port:+yes}" "yes"
engine=http://127.0.0.1:$port

app=$RIG_DIR/app
mkdir -p "$app"
cp "$exe" "$app/querlo.exe"
# The engine above holds the category's text: the category opens its own engines all the same.
printf '%s\r\n' "Other" "Engine elsewhere|||https://else.example/?q=|1|---Not this one" "" "Engine" \
  "Query|||$engine/find?q=|1|&lang=en---A query template" \
  "Path|||$engine/wiki/|1|---A path template" >"$app/Main.txt"

point_at() { # a control of the bar; X gives it the keys
  local x y
  read -r x y < <(ask where bar "$1")
  xdotool mousemove "$x" "$y"
  sleep 0.2
}
# The next item of the list below the one shown, chosen with the keyboard: LABEL it then shows.
pick_next() {
  point_at combo
  xdotool click 1
  sleep 0.3
  xdotool key Down Return
  drive expect label "$1"
}
# The terms box emptied, TEXT typed into it for real, and GO clicked.
search() {
  drive set-text ""
  point_at text
  xdotool click 1
  xdotool type --delay 30 "$1"
  drive expect label "$2"
  shot "$3"
  point_at go
  xdotool click 1
}
# Sends ADDRESS to the engine, which answers once it has written down what it decoded.
send_to_engine() { check "the engine answers $1" "$(python3 "$server" send "$1")" "200"; }
# The Nth record the engine wrote, its lines joined by "|".
record() { awk -v n="$1" '/^path / { seen++ } seen == n && NF' "$server_log" | tr '\n' '|'; }

echo "--- the bar, from the icon"
rig_spawn "$app/querlo.exe"
querlo_pid=$RIG_LAST_PID
# The tray drops clicks until its start-up has finished: a left press until the bar shows.
for _ in $(seq 1 10); do
  "$RIG_WINE" "$driver_exe" notify 513 >/dev/null 2>&1
  "$RIG_WINE" "$driver_exe" expect bar visible >/dev/null 2>&1 && break
done
need drive expect bar visible

echo "--- 'C# & 100%' into a query template"
point_at combo
xdotool click 1
sleep 0.3
xdotool key Down Return # Other -> Engine, opened
sleep 0.5
pick_next "A query template" # UP TO CATEGORIES -> Query
search 'C# & 100%' "A query template" query
expect_opened 1 "$engine/find?q=C%23+%26+100%25&lang=en"
send_to_engine "$(rig_opened | sed -n 1p)"
check "the engine reads the terms as typed" "$(record 1)" "path /find|q=C# & 100%|lang=en|"

echo "--- 'ice cream' into a path template"
pick_next "A path template" # Query -> Path
search 'ice cream' "A path template" path
expect_opened 2 "$engine/wiki/ice%20cream"
send_to_engine "$(rig_opened | sed -n 2p)"
check "the engine reads the terms as typed" "$(record 2)" "path /wiki/ice cream|"

drive command exit
expect_ended "Exit"

echo "terms end to end: $failed failed"
[ "$failed" -eq 0 ]
