#!/usr/bin/env bash
# Add Engine and Import Engines end to end under Wine, on querlo.exe from the release archive:
# the Add Engine window opened from the menu by its access key, an engine added from a site of
# this machine's loopback whose page links an OpenSearch description (served by the test server
# of tests/support from tests/e2e/engines/site), one added from a results address, and a
# shortcuts list imported through the file chooser. After each, the whole link file is
# compared with what it was, the new lines alone added, and the bar lists what was added.
# The windows are worked with real keys and clicks; the driver (tests/e2e/engines) fills their
# fields and reads them, the tray's and the bar's drivers work the rest. Screenshots go to
# $QUERLO_SHOTS (default /tmp/querlo-shots).
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD
rig_build querlo_engines_driver querlo_tray_driver querlo_bar_driver || exit 1
engines_driver=$build/tests/e2e/engines/querlo_engines_driver.exe
tray_driver=$build/tests/e2e/tray/querlo_tray_driver.exe
bar_driver=$build/tests/e2e/bar/querlo_bar_driver.exe
zip_path=$(QUERLO_JOBS=${QUERLO_JOBS:-2} scripts/dist.sh | tail -1) && [ -f "$zip_path" ] ||
  { echo "77-add-engine-e2e: scripts/dist.sh did not make the archive" >&2; exit 1; }

rig_start || exit 1
rig_paint_frames

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
shot() { import -window root "$shots/engines-$1.png" && echo "screenshot $shots/engines-$1.png"; }
engines() { driver_exe=$engines_driver drive "$@"; }
tray() { driver_exe=$tray_driver drive "$@"; }
bar() { driver_exe=$bar_driver drive "$@"; }
ask_engines() { driver_exe=$engines_driver ask "$@"; }
ask_tray() { driver_exe=$tray_driver ask "$@"; }

# The site, with its icon made here, served with the suggestions at one port.
site=$RIG_DIR/site
mkdir -p "$site"
cp tests/e2e/engines/site/* "$site/"
convert -size 16x16 xc:'#D01080' "$site/icon.png"
python3 tests/support/suggest_server.py --port-file "$RIG_DIR/site.port" \
  --log "$RIG_DIR/site.log" --site "$site" --lifetime 1200 &
server_pid=$!
stop_server() {
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
}
trap 'stop_server; rig_stop' EXIT
trap 'stop_server; rig_stop; exit 130' INT
trap 'stop_server; rig_stop; exit 143' TERM
for _ in $(seq 1 100); do
  [ -s "$RIG_DIR/site.port" ] && break
  sleep 0.1
done
port=$(cat "$RIG_DIR/site.port" 2>/dev/null)
need check "the site's server listens" "$([ -n "$port" ] && echo yes)" yes
origin=http://127.0.0.1:$port

app=$RIG_DIR/app
mkdir -p "$app"
unzip -q -o -d "$app" "$zip_path" querlo.exe || exit 1
links=$app/Main.txt
printf 'Web\r\nGoogle !g|||https://www.google.com/search?q=|1|---Search the web\r\n\r\n' >"$links"
printf 'Films\r\nOld Films|||%s/old?q=|1|---Old films\r\n' "$origin" >>"$links"

# The link file is compared whole: EXPECTED is what it must hold now, byte for byte, and an x
# after it (as links_now gives it), which keeps its last line end through $( ).
expect_links() { # WHAT EXPECTED
  local expected=${2%x}
  if cmp -s "$links" <(printf '%s' "$expected"); then
    pass "$1: the link file holds the new lines and is otherwise as it was"
  else
    fail "$1: the link file differs from what was expected"
    diff <(printf '%s' "$expected" | cat -A) <(cat -A "$links") | sed 's/^/  /'
  fi
}
links_now() { cat "$links"; printf x; }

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
# A real click on a control of one of the windows; keys typed next go to it.
click() {
  local x y
  read -r x y < <(ask_engines where "$1")
  xdotool mousemove "$x" "$y" click 1
  sleep 0.3
}
# Real typing into a control: clicked first, its text replaced.
type_into() { # CONTROL TEXT
  click "$1"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 "$2"
}
start_querlo() {
  rig_spawn "$app/querlo.exe"
  querlo_pid=$RIG_LAST_PID
  find_icon
}

echo "--- Add Engine... from the menu by its access key: the window, its focus, Esc"
need start_querlo
tray command hide # the tray takes commands once its start-up is done
before=$(links_now)
xdotool mousemove "$icon_x" "$icon_y" click 3
tray expect menu open
xdotool key a # Add Engine...
need engines expect window add shown
engines expect focus address -- expect enabled find 0 -- expect enabled add 0 -- \
  expect enabled try 0 -- expect enabled stop 0 -- expect items category "Web|Films" -- \
  expect text address-line ""
type_into address "127.0.0.1:$port/site/"
engines expect enabled find 1
shot add-empty
xdotool key Escape
engines expect window add absent
expect_links "Esc" "$before"

echo "--- a look-up that waits says so, and Stop gives it up with nothing proposed"
engines command 117 -- expect window add shown
type_into address "$origin/hang"
xdotool key Return
engines expect text address-line "Looking for the site's search..." -- expect enabled stop 1 -- \
  expect enabled find 0 -- expect focus stop
shot add-looking
click stop
engines expect text address-line "" -- expect enabled stop 0 -- expect enabled find 1 -- \
  expect enabled add 0 -- expect text name ""

echo "--- a keyword another engine owns is said beside its field, and Add is refused there"
type_into address "$origin/site/"
xdotool key Return
engines expect text name "Loopback Films"
type_into keyword g
engines expect text keyword-line "!g is the keyword of Google already."
xdotool key Return # Add
engines expect window add shown -- expect focus keyword -- \
  expect text keyword-line "!g is the keyword of Google already."
shot add-refused
xdotool key Escape
engines expect window add absent
expect_links "a refused Add" "$before"

echo "--- from a site that links an OpenSearch description"
engines command 117 -- expect window add shown
type_into address "$origin/site/"
xdotool key Return # Find, the default button until something is proposed
engines expect text name "Loopback Films" -- expect text description "Films of the loopback" -- \
  expect text template "Searches $origin/site/results?q=|1|&ie=UTF-8&page=" -- \
  expect enabled add 1 \
  -- expect focus name
type_into keyword lf
type_into category Films
shot add-site
xdotool key Return # Add
engines expect window add absent
# The description's optional parameter is left empty, as browsers fill it.
film_template="$origin/site/results?q=|1|&ie=UTF-8&page="
film_line="Loopback Films !lf|||$film_template---Films of the loopback"
expected=$(printf 'Web\r\nGoogle !g|||https://www.google.com/search?q=|1|---Search the web\r\n\r\n'
  printf 'Films\r\n%s\r\nOld Films|||%s/old?q=|1|---Old films\r\nx' "$film_line" "$origin")
expect_links "Add from a site" "$expected"
cmp -s "$app/Main.txt.bak" <(printf '%s' "${before%x}") &&
  pass "the version before is kept as Main.txt.bak" || fail "Main.txt.bak is not the version before"
check "the description's suggestion address is in Suggest.txt, beside the program" \
  "$(tr -d '\r' <"$app/Suggest.txt" 2>/dev/null)" "$origin/site/results?q=|||$origin/good?q=|1|"

cached=$(icon_cache_name 127.0.0.1).icon
icon=$(find "$WINEPREFIX/drive_c/users" -path "*/Querlo/icons/$cached" 2>/dev/null | head -1)
cmp -s "$icon" <(printf '127.0.0.1\n' && cat "$site/icon.png") &&
  pass "the description's image is the engine's icon in the cache" ||
  fail "the icon cache has no $cached holding 127.0.0.1 and the description's image: '$icon'"

echo "--- its keyword searches at once"
tray command show -- expect bar visible
bar expect items "Querlo Home Page|Web|Films"
tray set-text "!lf blade runner"
read -r x y < <(ask_tray where bar text)
xdotool mousemove "$x" "$y" click 1
xdotool key End Return
expect_opened 1 "$origin/site/results?q=blade+runner&ie=UTF-8&page="

echo "--- from a results address and the words searched for"
before=$(links_now)
engines command 117 -- expect window add shown
type_into address "$origin/site/find?ref=home&query=Blade+Runner"
type_into words "blade runner"
xdotool key Return
engines expect text template "Searches $origin/site/find?ref=home&query=|1|" -- expect enabled add 1
type_into name "Loopback Find"
type_into keyword ""
type_into category "Found"
xdotool key Return
engines expect window add absent
expect_links "Add from a results address" \
  "${before%x}$(printf '\r\nFound\r\nLoopback Find|||%s/site/find?ref=home&query=|1|---\r\nx' "$origin")"

echo "--- Import Engines...: a shortcuts list through the file chooser"
shortcuts=$RIG_DIR/bangs.json
cat >"$shortcuts" <<EOF
[{"s":"Loopback Wiki","d":"127.0.0.1","t":"lw","u":"$origin/wiki?q={{{s}}}","c":"Loopback"},
 {"s":"Relative","d":"kagi.com","t":"rel","u":"/search?q={{{s}}}","c":"Loopback"},
 {"s":"Google","d":"www.google.com","t":"g","u":"https://www.google.com/search?q={{{s}}}","c":"Web"}]
EOF
before=$(links_now)
engines command 118 -- expect window import shown -- \
  expect items sources "A list of search shortcuts|An OpenSearch description file" -- \
  expect focus sources
shot import
read -r x y < <(ask_engines where import)
xdotool mousemove "$x" "$y"
xdotool key Return # Import..., the first source chosen
tray choose "Import a List of Search Shortcuts" "$("$RIG_WINE" winepath -w "$shortcuts" 2>/dev/null | tr -d '\r')"
engines expect text summary "$(printf 'Added 1 engine: 1 under the new category "Loopback".\r\nLoopback Wiki !lw.\r\nSkipped 2: 1 whose address is not a web address, 1 in the link file already.')" -- \
  expect focus close -- expect text close Close
shot import-summary
expect_links "Import" \
  "${before%x}$(printf '\r\nLoopback\r\nLoopback Wiki !lw|||%s/wiki?q=|1|---127.0.0.1\r\nx' "$origin")"
read -r x y < <(ask_engines where import)
xdotool mousemove "$x" "$y"
xdotool key Escape
engines expect window import absent
tray command show -- expect bar visible
bar expect items "Querlo Home Page|Web|Films|Found|Loopback"

tray command exit
check_ended "Exit"
echo "add engine e2e: $failed failed"
[ "$failed" -eq 0 ]
