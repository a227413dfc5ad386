#!/usr/bin/env bash
# The query bar end to end under Wine, in the rig's build (the shipped 32-bit one): the real
# window on a virtual screen, hosted as the tray hosts it, worked through window messages
# (tests/e2e/bar's driver) and through real mouse and keyboard input (xdotool), and checked
# against its texts and states, its geometry in the work area, the colours on the screen, the
# registry, and the addresses that reach the browser stand-in. Screenshots go to $QUERLO_SHOTS
# (default /tmp/querlo-shots), never into the repository.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}"
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo_bar_host querlo_bar_driver || exit 1
host_exe=$build/tests/e2e/bar/querlo_bar_host.exe
driver_exe=$build/tests/e2e/bar/querlo_bar_driver.exe

rig_start || exit 1

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
shot() { import -window root "$shots/shot-$1.png" && echo "screenshot $shots/shot-$1.png"; }

# Real input, through the X server: the pointer onto a control, or onto an item of the open list.
point_at() {
  local x y
  read -r x y < <(ask where "$@")
  xdotool mousemove "$x" "$y"
  sleep 0.2
}
bar_at() { ask rect bar | awk '{ print $1 "," $2 }'; }
drag() { # button, from x y, by dx dy, in steps, as a hand does
  xdotool mousemove "$2" "$3" mousedown "$1"
  sleep 0.2
  xdotool mousemove $(($2 + $4 / 2)) $(($3 + $5 / 2))
  sleep 0.2
  xdotool mousemove $(($2 + $4)) $(($3 + $5))
  sleep 0.2
  xdotool mouseup "$1"
  sleep 0.3
}

links=$RIG_DIR/links.txt
cp tests/e2e/bar/links.txt "$links"
links_windows="Z:${links//\//\\}"

start_host() {
  rig_spawn "$host_exe" "$links_windows"
  host_pid=$RIG_LAST_PID
  need drive expect visible 1
}
# The next host would meet this one's window: the stage stops when it does not end.
stop_host() {
  drive host quit
  querlo_pid=$host_pid expect_ended "the host's quit"
}

echo "--- load with no settings: horizontal, on top, system colours"
start_host
drive style -- expect items "Querlo Home Page|Web|News" -- expect selected 1 -- \
  expect label Querlo -- expect focus text -- expect default 1 -- expect topmost 1 -- \
  geometry horizontal -- colours system
shot horizontal

echo "--- GO on a category"
drive guard

echo "--- a category, an engine, terms, GO (window messages)"
drive pick 1 -- expect items "UP TO CATEGORIES|Finder|Lister|Deep" -- expect selected 0 -- \
  expect label Querlo -- expect dropped 1
shot list-dropped
drive close-list -- pick 3 -- \
  expect label "Deep search through every archive of the web, page by page"
shot long-description
drive pick 1 -- expect label "General search" -- type "red wine, x/y+z" -- click go
expect_opened 1 "https://find.example/search?q=red+wine%2C+x%2Fy%2Bz"
drive expect visible 1 -- expect topmost 1 -- expect label "General search" -- expect focus go

echo "--- the keyboard: Tab, typing, Enter, Alt+G, Esc (real input)"
point_at text
xdotool key shift+Tab
drive expect focus text -- expect default 1
xdotool type --delay 20 "blue moon"
xdotool key Return
expect_opened 2 "https://find.example/search?q=blue+moon"
xdotool key Tab
drive expect focus go -- expect default 0
xdotool key shift+Tab alt+g
expect_opened 3 "https://find.example/search?q=blue+moon"
xdotool key Escape
drive expect visible 0 -- host show -- expect visible 1 -- expect focus text

echo "--- the list by mouse and keyboard: browse without opening, Enter opens (real input)"
point_at combo
xdotool click 1
drive expect dropped 1 -- expect focus combo -- expect topmost 0 -- expect capture other
point_at item 0
xdotool click 1
# The keys go to the X window under the pointer (no window manager), so it stays on the bar.
point_at combo
drive expect items "Querlo Home Page|Web|News" -- expect selected 1 -- expect dropped 1 -- \
  expect label Querlo
xdotool key Down
drive expect items "Querlo Home Page|Web|News" -- expect selected 2 -- expect label ""
xdotool key Return
drive expect items "UP TO CATEGORIES|Wire|Daily" -- expect dropped 1
xdotool key Down
drive expect label "News wire" -- expect items "UP TO CATEGORIES|Wire|Daily"
xdotool key Escape # closes the list, not the bar
drive expect dropped 0 -- expect visible 1 -- expect capture none
point_at text
xdotool click 1
drive expect focus text -- expect topmost 1
point_at combo
xdotool click 1
point_at item 2
xdotool click 1
drive expect dropped 0 -- expect selected 2 -- expect label "" -- expect capture none -- \
  expect items "UP TO CATEGORIES|Wire|Daily"

echo "--- colours: a double-click on the label steps the scheme (real input)"
drive pick 1 -- expect label "News wire"
before=$(bar_at)
point_at label
xdotool click --repeat 2 --delay 80 1
drive colours black
check "System/bcolor after one step" "$(reg_value System bcolor)" "0"
check "System/fcolor after one step" "$(reg_value System fcolor)" "16777215"
check "a press without movement leaves the bar in place" "$(bar_at)" "$before"
shot black

echo "--- dragging (real input)"
read -r lx ly < <(ask where label)
drag 3 "$lx" "$ly" 0 -60
check "a right-button drag on the label leaves the bar in place" "$(bar_at)" "$before"
drag 1 "$lx" "$ly" 0 -100
check "a left-button drag on the label moves the bar" "$(bar_at)" "${before%,*},$((${before#*,} - 100))"
read -r bx by _ _ < <(ask rect bar)
moved=$(bar_at)
drag 1 $((bx + 2)) $((by + 16)) 0 50
check "a left-button drag on the bar's surface moves the bar" "$(bar_at)" "${moved%,*},$((${moved#*,} + 50))"
read -r tx ty < <(ask where text)
drag 1 "$tx" "$ty" 0 -40
check "a drag on the text box leaves the bar in place" "$(bar_at)" "${moved%,*},$((${moved#*,} + 50))"

echo "--- the boxed layout"
drive host boxed -- geometry boxed -- colours black -- clean
shot boxed
point_at combo
xdotool click 1
drive expect dropped 1
shot boxed-list-dropped
xdotool key Escape
drive click min -- expect visible 0 -- host show -- expect visible 1

echo "--- back to horizontal, at the layout's position (the drag is forgotten)"
drive host horizontal -- geometry horizontal -- colours black -- clean
check "the layout puts the bar back" "$(bar_at)" "$before"

echo "--- unload and load again (Open Link File)"
drive host reload -- expect items "Querlo Home Page|Web|News" -- expect selected 1 -- \
  expect label Querlo -- geometry horizontal -- colours black -- pick 0 -- \
  expect label "Click GO" -- click go
expect_opened 4 "https://www.querlo.example/"
drive expect visible 1
stop_host

echo "--- load boxed with keep-on-top off: GO hides the bar"
reg_set System window vertical
reg_set System ontop False
start_host
drive geometry boxed -- expect topmost 0 -- colours black -- pick 2 -- close-list -- pick 1 -- \
  expect label "News wire" -- type "late edition" -- click go
expect_opened 5 "https://wire.example/s?q=late+edition"
drive expect visible 0 -- host show -- pick 0 -- close-list -- pick 0 -- expect label "Click GO" -- \
  click go
expect_opened 6 "https://www.querlo.example/"
drive expect visible 0
stop_host

echo "--- a link file that is missing, one that is no link file, a blank path"
rig_spawn "$host_exe" "Z:\\no\\such\\Links.txt"
host_pid=$RIG_LAST_PID
drive message "Error!" "Database Link File does not exist" -- \
  expect items "Querlo Home Page" -- expect selected -1 -- expect label Querlo
stop_host
printf 'Web\r\nNews\r\n' >"$RIG_DIR/plain.txt"
plain_windows="Z:${RIG_DIR//\//\\}\\plain.txt"
rig_spawn "$host_exe" "$plain_windows"
host_pid=$RIG_LAST_PID
drive message Querlo "$plain_windows does not appear to be a Querlo link file" -- \
  expect items "Querlo Home Page" -- expect selected -1
stop_host
timeout 60 "$RIG_WINE" "$host_exe" "   "
check "a blank link-file path ends the program at once, without a window" "$?" "0"

echo "bar end to end: $failed failed"
[ "$failed" -eq 0 ]
