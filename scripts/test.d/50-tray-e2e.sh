#!/usr/bin/env bash
# querlo.exe end to end under Wine: the 32-bit program from the release archive, beside the
# shipped Main.txt, on a virtual screen with a fresh registry; worked through real clicks on its
# notification-area icon and real keys (xdotool), and through window messages (tests/e2e/tray's
# driver); checked against its windows, the registry, and the addresses that reach the browser
# stand-in. Screenshots go to $QUERLO_SHOTS (default /tmp/querlo-shots), never into the
# repository.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo_tray_driver querlo_browser_recorder || exit 1
driver_exe=$build/tests/e2e/tray/querlo_tray_driver.exe
recorder_exe=$build/tests/e2e/browser/querlo_browser_recorder.exe
# The program under test is the one shipped: querlo.exe from the release archive.
zip_path=$(QUERLO_JOBS=${QUERLO_JOBS:-2} scripts/dist.sh | tail -1) && [ -f "$zip_path" ] ||
  { echo "50-tray-e2e: scripts/dist.sh did not make the archive" >&2; exit 1; }
unzip -q -o -d "$build/release" "$zip_path" querlo.exe || exit 1
exe=$build/release/querlo.exe

rig_start || exit 1
rig_paint_frames

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
shot() { import -window root "$shots/tray-$1.png" && echo "screenshot $shots/tray-$1.png"; }

# Waits a little for a value to arrive: the tray runs a command after the driver has posted it.
expect_reg() {
  local seen=""
  for _ in $(seq 1 30); do
    seen=$(reg_value "$1" "$2")
    [ "$seen" = "$3" ] && break
    sleep 0.1
  done
  check "$1/$2 is '$3'" "$seen" "$3"
}
reg_keys() { "$RIG_WINE" reg query 'HKCU\Software\Querlo' /s 2>/dev/null | tr -d '\r' | grep -c REG_SZ; }
# Every setting gone, the key itself kept: no start here is a first one.
reg_clear() {
  "$RIG_WINE" reg delete 'HKCU\Software\Querlo' /f >/dev/null 2>&1
  rig_not_first_run
}


# The notification area. Without a system tray on the X screen, Wine shows its own small
# window of icons. Its first cell is ours; the driver gives its centre, since Wine may draw the
# window a caption of its own, which the X geometry would include.
icon_x="" icon_y=""
find_icon() {
  # Shown with the first icon, which a program starting puts there; the X window may stay
  # after the last icon has gone, so the driver is asked until it finds Wine's window.
  local where="" end=$((SECONDS + 60))
  until [[ "$where" =~ ^[0-9]+\ [0-9]+$ ]] || [ "$SECONDS" -ge "$end" ]; do
    where=$(ask where tray-icon)
    [[ "$where" =~ ^[0-9]+\ [0-9]+$ ]] || sleep 0.5
  done
  [[ "$where" =~ ^[0-9]+\ [0-9]+$ ]] || { fail "no notification area window: $where"; return 1; }
  read -r icon_x icon_y <<<"$where"
}
click_icon() { # 1 left, 3 right
  xdotool mousemove "$icon_x" "$icon_y" click "$1"
  sleep 0.6
}
# How many pixels of the glass's red there are in a square of the screen: X Y SIZE. Near red
# counts too: the true-colour images blend the rim's edges into the ground.
red_at() {
  import -window root -crop "$3x$3+$1+$2" "$RIG_DIR/red.png" 2>/dev/null
  convert "$RIG_DIR/red.png" -fuzz 20% -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null || echo 0
}
# Wine passes a hotkey on only for keys pressed in one of its own windows, and X gives the keys
# to the window under the pointer: its notification-area window.
press_hotkey() {
  xdotool mousemove "$icon_x" "$icon_y"
  sleep 0.2
  xdotool key "$1"
  sleep 0.5
}
red_in_tray() { red_at $((icon_x - 10)) $((icon_y - 10)) 20; }
# The notification area takes the icon away a moment after the program has ended: WHAT.
expect_no_icon() {
  local red
  for _ in $(seq 1 50); do
    red=$(red_in_tray)
    [ "$red" -eq 0 ] && break
    sleep 0.2
  done
  check "$1" "$red" "0"
}
point_at() { # a control of the bar
  local x y
  read -r x y < <(ask where bar "$1")
  xdotool mousemove "$x" "$y"
  sleep 0.2
}
point_at_dialog() { # a dialog of the program, by its title
  local x y
  read -r x y < <(ask where "$1")
  xdotool mousemove "$x" "$y"
  sleep 0.2
}
click_button() { # a button of one of the program's dialogs, by a real click
  local x y
  read -r x y < <(ask where "$1" "$2")
  xdotool mousemove "$x" "$y" click 1
  sleep 0.5
}

app=$RIG_DIR/app
mkdir -p "$app"
cp "$exe" "$app/querlo.exe"
cp data/Main.txt "$app/Main.txt"
start_querlo() { # DIR
  rig_spawn "$1/querlo.exe"
  querlo_pid=$RIG_LAST_PID
}
# Starts it and waits for its icon; the tray drops clicks until its start-up has finished.
start_and_wait() {
  start_querlo "$1"
  find_icon || return 1
  for _ in $(seq 1 150); do
    [ "$(red_in_tray)" -gt 10 ] && break
    sleep 0.1
  done
  [ "$(red_in_tray)" -gt 10 ] || { fail "the icon shows in the notification area"; return 1; }
  sleep 1
}
# What the driver reads from the bar settles as the bar takes the keys typed: WHAT EXPECTED.
expect_text_of() {
  local seen=""
  for _ in $(seq 1 30); do
    seen=$(ask text-of "$1")
    [ "$seen" = "$2" ] && break
    sleep 0.2
  done
  check "the bar's $1 text" "$seen" "$2"
}

echo "--- start-up with an empty registry and Main.txt beside the program"
need start_and_wait "$app"
drive expect bar absent
[ "$(red_in_tray)" -gt 10 ] && pass "the icon is in the notification area" ||
  fail "no icon in the notification area"
check "nothing is written at start-up" "$(reg_keys)" "0"
shot started

echo "--- a second instance ends at once and leaves the first alone"
# One that did not see the first would stay in the notification area: the bound tells them
# apart. (How fast a start is depends on the machine's load: not measured here.)
timeout 120 "$RIG_WINE" "$app/querlo.exe"
status=$?
[ "$status" -ne 124 ] && pass "the second instance ended by itself" ||
  fail "the second instance still ran after 120 s"
check "the second instance's exit status" "$status" "0"
check "one tray window" "$(ask count-trays)" "1"
kill -0 "$querlo_pid" 2>/dev/null && pass "the first instance still runs" ||
  fail "the first instance ended"
drive expect bar absent

echo "--- left clicks on the icon load the bar, then hide and show it (real clicks)"
click_icon 1
drive expect bar visible -- expect bar topmost 1 -- expect label Querlo
shot bar-loaded
click_icon 1
drive expect bar hidden
click_icon 1
drive expect bar visible

echo "--- the same through the callback message"
drive notify 513 -- expect bar hidden -- notify 513 -- expect bar visible -- notify 512 -- \
  notify 514 -- expect bar visible

echo "--- Show Engine Icons off (command 116): the shipped engines' hosts are not this machine's"
drive command icons -- expect bar visible
expect_reg System icons False

echo "--- a search: a category, an engine, terms, GO (real input)"
point_at combo
xdotool click 1
sleep 0.3
xdotool key Down Return # Web -> Reference, opened
sleep 0.5
xdotool key Down Return # UP TO CATEGORIES -> Wikipedia
drive expect label "The free encyclopedia"
point_at text
xdotool click 1
xdotool type --delay 20 "tray icon, x/y+z"
shot search
xdotool key Return
expect_opened 1 "https://en.wikipedia.org/wiki/Special:Search?search=tray+icon%2C+x%2Fy%2Bz"
drive expect bar visible -- expect bar topmost 1

echo "--- the popup menu (a real right click) and Display Boxed from it by keyboard"
click_icon 3
drive expect menu open
# As drawn: one letter an entry (n an item, c checked, g greyed, - a separator).
drive expect menu-drawn nn-ncc-nn-n-nnn-nnnnn
shot menu
xdotool key Down Down Down Return # Open Link File, Edit Link File, Display Boxed
drive expect menu closed -- expect bar visible
expect_reg System window vertical
horizontal_top=$(reg_value Horizontal top)
[ -n "$horizontal_top" ] && pass "Horizontal/top saved when leaving the horizontal layout" ||
  fail "Horizontal/top not saved"
check "Vertical/top not saved yet" "$(reg_value Vertical top)" ""
shot boxed
click_icon 3
drive expect menu-drawn nn-cnc-nn-n-nnn-nnnnn # the marks follow the layout
xdotool key Escape
drive expect menu closed

echo "--- Display Horizontal, Keep On Top, Hide, Show (menu commands)"
drive command horizontal -- expect bar visible
expect_reg System window horizontal
[ -n "$(reg_value Vertical top)" ] && [ -n "$(reg_value Vertical left)" ] &&
  pass "Vertical/top and Vertical/left saved when leaving the boxed layout" ||
  fail "the boxed position was not saved"
drive command ontop -- expect bar topmost 0 -- expect bar visible
expect_reg System ontop False
click_icon 3
drive expect menu-drawn nn-ncn-nn-n-nnn-nnnnn # Display Horizontal and Keep On Top off, as chosen
xdotool key h # Hide by its access key
drive expect menu closed -- expect bar hidden
click_icon 3
drive expect menu-drawn nn-ncn-ng-n-nnn-nnnnn # Hide greyed while the bar is hidden
shot menu-hidden
xdotool key s # Show by its access key
drive expect menu closed -- expect bar visible
drive command hide -- expect bar hidden
drive command ontop -- expect bar visible -- expect bar topmost 1
expect_reg System ontop True
drive command hide -- expect bar hidden -- command show -- expect bar visible -- \
  expect bar topmost 1

echo "--- the About box (from the menu, by keyboard)"
click_icon 3
drive expect menu open
xdotool key Up Up Return # Exit & Unload, About
drive expect about-texts -- expect about-place -- expect about-style -- expect bar enabled 0
shot about
read -r about_left about_top _ _ < <(ask rect About)
[ "$(red_at "$about_left" "$about_top" 24)" -gt 10 ] &&
  pass "the About box shows the program's icon in its caption" || fail "no icon in the About box's caption"
click_icon 1 # the tray's clicks are dropped while the box is up
drive expect bar visible -- expect dialog About shown
click_button About "Home Page"
expect_opened 2 "https://www.querlo.example/"
drive expect dialog About absent -- expect bar enabled 1
drive command about -- expect dialog About shown
click_button About Close
drive expect dialog About absent
drive command about -- expect dialog About shown -- close About -- expect dialog About absent
drive command about -- expect dialog About shown
point_at_dialog About
xdotool key Escape # closes the box as Close does
drive expect dialog About absent

echo "--- Exit (from the menu) writes the active layout's keys only and removes the icon"
reg_set Vertical top 1234
reg_set Vertical left 5678
reg_set Horizontal top 99
read -r _ bar_top _ _ < <(ask rect bar)
click_icon 3
drive expect menu open
xdotool key Up Return # Exit & Unload
expect_ended "Exit"
check "Horizontal/top after Exit" "$(reg_value Horizontal top)" "$((bar_top * 15))"
check "Vertical/top kept" "$(reg_value Vertical top)" "1234"
check "Vertical/left kept" "$(reg_value Vertical left)" "5678"
expect_no_icon "no icon left in the notification area"

echo "--- Windows ends the session: the icon goes, nothing is saved"
reg_clear
need start_and_wait "$app"
drive notify 513 -- expect bar visible -- command boxed -- expect bar visible
reg_clear
drive end-session
expect_ended "the end of the session"
check "nothing saved at the end of the session" "$(reg_keys)" "0"

echo "--- a close request from outside (taskkill) ends it the same way"
need start_and_wait "$app"
drive notify 513 -- expect bar visible
reg_clear
"$RIG_WINE" taskkill /im querlo.exe >/dev/null 2>&1
expect_ended "a close request"
check "nothing saved on a close request" "$(reg_keys)" "0"
expect_no_icon "no icon left after a close request"

echo "--- the hotkey: Ctrl+Alt+Space loads the bar ready for typing; the next press hides it"
reg_clear
need start_and_wait "$app"
drive expect balloon absent -- expect bar absent
press_hotkey ctrl+alt+space
drive expect bar visible -- expect bar typing
shot hotkey
press_hotkey ctrl+alt+space
drive expect bar hidden
drive set-text "earlier terms"
press_hotkey ctrl+alt+space
drive expect bar visible -- expect bar typing
point_at text # X gives the keys to the window under the pointer
xdotool type --delay 20 "new"
expect_text_of bar "new" # typing replaces the selected terms
drive command about -- expect dialog About shown # while the box is up the hotkey does nothing
press_hotkey ctrl+alt+space
sleep 1
drive expect bar visible -- expect dialog About shown -- close About -- expect dialog About absent
drive command exit
expect_ended "Exit"

echo "--- System/hotkey names another combination"
reg_set System hotkey "ctrl + shift + F9"
need start_and_wait "$app"
press_hotkey ctrl+alt+space
sleep 1
drive expect bar absent
press_hotkey ctrl+shift+F9
drive expect bar visible -- expect bar typing
drive command exit
expect_ended "Exit"

echo "--- the hotkey held by another program: the program starts and says so in a balloon"
reg_clear
rig_spawn "$driver_exe" hold-hotkey Ctrl+Alt+Space 120 >"$RIG_DIR/holder.out" 2>&1
holder_pid=$RIG_LAST_PID
holds() { grep -q '^PASS the driver holds' "$RIG_DIR/holder.out"; }
for _ in $(seq 1 600); do
  holds && break
  kill -0 "$holder_pid" 2>/dev/null || break
  sleep 0.1
done
need check "another program holds the hotkey" "$(holds && echo yes)" yes
need start_and_wait "$app"
drive expect balloon shown
shot balloon
press_hotkey ctrl+alt+space
sleep 1
drive expect bar absent
click_icon 1
drive expect bar visible
drive command exit
expect_ended "Exit"
kill "$holder_pid" 2>/dev/null
wait "$holder_pid" 2>/dev/null

echo "--- keywords: the hotkey, then a keyword and the terms on one line"
reg_clear
# Where the stand-in browser of the private windows below writes; the program passes its
# environment on to the browsers it starts.
private_log_windows=$("$RIG_WINE" winepath -w "$RIG_DIR/private.log" 2>/dev/null | tr -d '\r')
export QUERLO_BROWSER_LOG=$private_log_windows
need start_and_wait "$app"
press_hotkey ctrl+alt+space
drive expect bar visible -- expect bar typing
point_at text
xdotool type --delay 20 '!w tray icon'
drive expect label "Wikipedia (Reference)" # the keyword's engine
shot keyword
opened=$(rig_opened | wc -l)
xdotool key Return
expect_opened $((opened + 1)) "https://en.wikipedia.org/wiki/Special:Search?search=tray+icon"
drive set-text "news !zz"
drive expect label "No engine has the keyword !zz"

echo "--- private windows: Shift+Enter starts the https handler with its switch (real keys)"
user_choice='HKCU\Software\Microsoft\Windows\Shell\Associations\UrlAssociations\https\UserChoice'
# NAME: the stand-in browser as NAME.exe, registered as the https handler; then Shift+Enter
# with a keyword and TERMS typed.
private_search() {
  local dir=$RIG_DIR/browsers/$1
  mkdir -p "$dir"
  cp "$recorder_exe" "$dir/$1.exe"
  program_windows=$("$RIG_WINE" winepath -w "$dir/$1.exe" 2>/dev/null | tr -d '\r')
  "$RIG_WINE" reg add "$user_choice" /v ProgId /d "QuerloTest.$1" /f >/dev/null 2>&1
  "$RIG_WINE" reg add "HKCU\\Software\\Classes\\QuerloTest.$1\\shell\\open\\command" /ve \
    /d "\"$program_windows\" --single-argument %1" /f >/dev/null 2>&1
  rm -f "$RIG_DIR/private.log"
  drive set-text ""
  point_at text
  xdotool type --delay 20 "!g $2"
  xdotool key shift+Return
}
# NAME SWITCH: the arguments the browser was started with: its program, its switch, and the
# address as one argument, the quotes of the terms kept.
expect_private() {
  private_search "$1" '"exact phrase"'
  for _ in $(seq 1 600); do # the stand-in is a program started afresh
    [ -s "$RIG_DIR/private.log" ] && break
    sleep 0.1
  done
  check "$1: the arguments" "$(sed -n '2,4p' "$RIG_DIR/private.log" 2>/dev/null | tr '\n' '|')" \
    "$program_windows|$2|https://www.google.com/search?q=\"exact+phrase\"|"
}
expect_private chrome --incognito
expect_private msedge --inprivate
expect_private firefox -private-window
echo "--- private windows: a browser without them gets the search as Enter sends it"
opened=$(rig_opened | wc -l)
private_search viewer cats
expect_opened $((opened + 1)) "https://www.google.com/search?q=cats"
check "the unknown browser is not started" "$(cat "$RIG_DIR/private.log" 2>/dev/null)" ""
drive expect label "No private window: Querlo does not know how to ask viewer.exe for one."
unset QUERLO_BROWSER_LOG
drive command exit
expect_ended "Exit"

echo "--- no link file anywhere: the message, then the chooser; cancelled, then picked"
bare=$RIG_DIR/bare
mkdir -p "$bare" "$RIG_DIR/links"
cp "$exe" "$bare/querlo.exe"
cp data/Main.txt "$RIG_DIR/links/Other.txt"
bare_windows=$("$RIG_WINE" winepath -w "$bare" 2>/dev/null | tr -d '\r')
other_windows=$("$RIG_WINE" winepath -w "$RIG_DIR/links/Other.txt" 2>/dev/null | tr -d '\r')
reg_set System Links 'C:\nowhere\gone.txt'
# The message comes with the program's start, which may take longer than a check waits.
start_to_message() {
  start_querlo "$bare"
  for _ in 1 2 3 4; do
    timeout "$driver_limit" "$RIG_WINE" "$driver_exe" expect dialog Querlo shown >/dev/null 2>&1 &&
      return 0
  done
  fail "the program starts with a message"
}
need start_to_message
drive expect text Querlo "Missing Database Link File:$bare_windows\\Main.txt"
shot missing
drive press Querlo OK -- expect dialog "Querlo Link File To Open" shown
sleep 1 # the 32-bit dialog paints its controls a moment after it shows
shot chooser
drive press "Querlo Link File To Open" Cancel -- expect dialog "Querlo Link File To Open" absent
check "still running with the icon only" "$(kill -0 "$querlo_pid" 2>/dev/null && echo yes)" "yes"
find_icon
click_icon 1 # the bar's load finds no link file and ends the program
expect_ended "the bar loads without a link file"

need start_to_message
drive press Querlo OK -- choose "Querlo Link File To Open" "$other_windows" -- expect bar visible
expect_reg System Links "$other_windows"
drive command exit
expect_ended "Exit"

echo "--- the release archive"
if [ -f "$zip_path" ]; then
  check "the archive's name" "$zip_path" "dist/querlo-2.1-win32.zip"
  check "the archive's files" "$(unzip -Z1 "$zip_path" | sort | tr '\n' ' ')" \
    "Main.txt README.txt querlo-links.exe querlo.exe querlo.html "
  unpacked=$RIG_DIR/unpacked
  mkdir -p "$unpacked"
  unzip -q -o "$zip_path" -d "$unpacked"
  cmp -s "$unpacked/Main.txt" data/Main.txt && pass "Main.txt is the shipped link file" ||
    fail "Main.txt differs from data/Main.txt"
  check "README.txt has CR LF line ends only" \
    "$(grep -c $'\r$' "$unpacked/README.txt")" "$(wc -l <"$unpacked/README.txt")"
  grep -q '<h2 id="using-querlo">' "$unpacked/querlo.html" &&
    pass "querlo.html holds the user's guide" || fail "querlo.html has no user's guide"
  headers=$(i686-w64-mingw32-objdump -p "$unpacked/querlo.exe")
  grep -q 'Magic.*(PE32)' <<<"$headers" && grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" &&
    pass "querlo.exe is a 32-bit Windows GUI program" || fail "querlo.exe is not a PE32 GUI program"
  foreign=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:upper:]' '[:lower:]' |
    grep -Ev '^(kernel32|user32|gdi32|shell32|comdlg32|comctl32|advapi32|msvcrt|ole32|winhttp)\.dll$')
  check "querlo.exe imports Windows' own DLLs only" "$foreign" ""
else
  fail "scripts/dist.sh did not make the archive"
fi

echo "tray end to end: $failed failed"
[ "$failed" -eq 0 ]
