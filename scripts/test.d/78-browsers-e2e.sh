#!/usr/bin/env bash
# A browser, or a browser's profile, for each engine, end to end under Wine on the rig's build of
# querlo.exe (the shipped 32-bit one). Two stand-in browsers of tests/e2e/browser, registered
# under StartMenuInternet as Google Chrome (for the user) and Mozilla Firefox (for the machine),
# record how they were started; Chrome's Local State and Firefox's profiles.ini are made here in
# the prefix's AppData. The default browser is the rig's own stand-in. Browsers.txt beside the
# program gives the work engine Chrome's Work profile, the family engine Firefox's "Private
# Life", and the home engine a Chrome profile that is not there; the public engine has no rule.
# Searches are typed for real (xdotool): Enter, Shift+Enter and Ctrl+Enter.
# Screenshots go to $QUERLO_SHOTS (default /tmp/querlo-shots), never into the repository.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo querlo_tray_driver querlo_settings_driver querlo_browser_recorder || exit 1
exe=$build/src/tray/querlo.exe
driver_exe=$build/tests/e2e/tray/querlo_tray_driver.exe
settings_driver=$build/tests/e2e/settings/querlo_settings_driver.exe
recorder_exe=$build/tests/e2e/browser/querlo_browser_recorder.exe

rig_start || exit 1
rig_paint_frames

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
# The engines' icons stay off: their hosts are not this machine's.
reg_set System icons False
shot() { import -window root "$shots/browsers-$1.png" && echo "screenshot $shots/browsers-$1.png"; }
windows_path() { "$RIG_WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
unix_path() { "$RIG_WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'; }

app=$RIG_DIR/app
mkdir -p "$app"
cp "$exe" "$app/querlo.exe"
printf '%s\r\n' "Web" "Work !w|||https://work.example/?q=|1|---Work's search" \
  "Public !p|||https://public.example/?q=|1|---Anyone's" \
  "Family !f|||https://family.example/?q=|1|---At home" \
  "Home !h|||https://home.example/?q=|1|---A profile that is gone" >"$app/Main.txt"
printf '%s\r\n' "# which browser opens which engine" "https://work.example/|||chrome:Work" \
  "https://family.example/ ||| firefox:private life" "https://home.example/|||chrome:Home" \
  >"$app/Browsers.txt"

# The stand-ins, under the file names that tell the browsers apart.
register() { # ROOT KEY NAME PROGRAM
  mkdir -p "$(dirname "$4")"
  cp "$recorder_exe" "$4"
  "$RIG_WINE" reg add "$1\\Software\\Clients\\StartMenuInternet\\$2" /ve /d "$3" /f >/dev/null 2>&1
  "$RIG_WINE" reg add "$1\\Software\\Clients\\StartMenuInternet\\$2\\shell\\open\\command" /ve \
    /d "\"$(windows_path "$4")\"" /f >/dev/null 2>&1
}
register HKCU 'Google Chrome' 'Google Chrome' "$RIG_DIR/browsers/Chrome/chrome.exe"
register HKLM FIREFOX.EXE 'Mozilla Firefox' "$RIG_DIR/browsers/Firefox/firefox.exe"

# Chrome's profiles: Work lives in "Profile 1"; Firefox's profiles.ini with a relative path.
local_app=$(unix_path "$("$RIG_WINE" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')")
roaming=$(unix_path "$("$RIG_WINE" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")
[ -d "$local_app" ] && [ -d "$roaming" ] ||
  { fail "the prefix's AppData folders: '$local_app' '$roaming'"; exit 1; }
user_data="$local_app/Google/Chrome/User Data"
mkdir -p "$user_data/Default" "$user_data/Profile 1" "$roaming/Mozilla/Firefox/Profiles/p.life"
printf '%s' '{"profile":{"info_cache":{"Default":{"name":"Person 1"},"Profile 1":{"name":"Work"}}}}' \
  >"$user_data/Local State"
echo '{}' >"$user_data/Default/Preferences"
echo '{}' >"$user_data/Profile 1/Preferences"
printf '%s\r\n' "[Profile0]" "Name=Private Life" "IsRelative=1" "Path=Profiles/p.life" \
  >"$roaming/Mozilla/Firefox/profiles.ini"

# Both stand-ins append to one log: a record a start, its command line, then each argument.
log=$RIG_DIR/browsers.log
: >"$log"
QUERLO_BROWSER_LOG=$(windows_path "$log")
export QUERLO_BROWSER_LOG
# The starts whose address ends in TERMS, one a line: the program's file name, then each argument
# after it, with "|" between.
starts_for() {
  awk -v RS= -F'\n' -v terms="$1" '{
    n = split($2, parts, "\\"); line = parts[n]
    for (i = 3; i <= NF; i++) line = line "|" $i
    if ($NF ~ ("[=/]" terms "$")) print line
  }' "$log"
}
opened_for() { rig_opened | grep -E "[=/]$1\$"; }
# Waits up to 60 s for N starts of a stand-in and M addresses to the default browser for TERMS
# (each start is a 32-bit process under emulation).
wait_for() {
  for _ in $(seq 1 600); do
    [ "$(starts_for "$1" | grep -c .)" -ge "$2" ] && [ "$(opened_for "$1" | grep -c .)" -ge "$3" ] &&
      return 0
    sleep 0.1
  done
  fail "for '$1': $2 browser starts and $3 to the default browser (saw $(starts_for "$1" |
    grep -c .) and $(opened_for "$1" | grep -c .))"
  return 1
}
point_at() { # a control of the bar; X gives it the keys
  local x y
  read -r x y < <(ask where "$@")
  xdotool mousemove "$x" "$y"
  sleep 0.2
}
# The terms box emptied and TEXT typed into it, for real, then KEY.
search() {
  drive set-text ""
  point_at bar text
  xdotool click 1
  xdotool type --delay 30 "$1"
  drive expect label "$2"
  xdotool key "$3"
}

rig_spawn "$app/querlo.exe"
querlo_pid=$RIG_LAST_PID
# The tray drops clicks until its start-up has finished: a left press until the bar shows.
for _ in $(seq 1 10); do
  "$RIG_WINE" "$driver_exe" notify 513 >/dev/null 2>&1
  "$RIG_WINE" "$driver_exe" expect bar visible >/dev/null 2>&1 && break
done
drive expect bar visible
[ "$failed" -eq 0 ] || exit 1 # nothing below can work without the bar

echo "--- a chrome:Work rule starts Chrome with the Work profile's folder and the address"
search '!w budget' "Work (Web)" Return
if wait_for budget 1 0; then
  check "Chrome, the profile's folder, the address" "$(starts_for budget)" \
    "chrome.exe|--profile-directory=Profile 1|https://work.example/?q=budget"
fi
drive expect label "Work (Web)" # the terms' keyword still names it: nothing went amiss

echo "--- an engine without a rule opens in the default browser"
search '!p cats' "Public (Web)" Return
wait_for cats 0 1 && check "no stand-in started for it" "$(starts_for cats)" ""

echo "--- Shift+Enter adds the browser's private switch; a Firefox profile by its name"
search '!w secret' "Work (Web)" shift+Return
if wait_for secret 1 0; then
  check "Chrome in a private window of the Work profile" "$(starts_for secret)" \
    "chrome.exe|--profile-directory=Profile 1|--incognito|https://work.example/?q=secret"
fi
search '!f games' "Family (Web)" shift+Return
if wait_for games 1 0; then
  check "Firefox with -P and the profile as it names it" "$(starts_for games)" \
    "firefox.exe|-P|Private Life|-private-window|https://family.example/?q=games"
fi

echo "--- a missing profile opens the default browser, and the label says why"
search '!h dogs' "Home (Web)" Return
wait_for dogs 0 1 && check "no stand-in started for it" "$(starts_for dogs)" ""
drive expect label "Home (Chrome) was not found: opened in the default browser"
shot missing-profile

echo "--- a whole category opens each engine in its own browser"
search '!w all' "Work (Web)" ctrl+Return
if wait_for all 2 2; then
  # Each start is a process of its own: they may write in another order than they were started.
  check "Chrome's Work profile and Firefox's, each for its engine" "$(starts_for all | sort)" \
    "chrome.exe|--profile-directory=Profile 1|https://work.example/?q=all
firefox.exe|-P|Private Life|https://family.example/?q=all"
  check "the default browser for the others" "$(opened_for all | sort | tr '\n' ' ')" \
    "https://home.example/?q=all https://public.example/?q=all "
fi

echo "--- Settings, Browsers...: a rule added there is written to Browsers.txt and in force at once"
cp "$app/Browsers.txt" "$RIG_DIR/Browsers.before"
(driver_exe=$settings_driver && drive command 115 -- expect window shown)
sleep 1
shot settings
drive press "Querlo Settings" "Browsers..." -- expect dialog Browsers shown
sleep 1 # the dialog paints its controls a moment after it shows
shot editor
point_at Browsers
xdotool key alt+p
xdotool type --delay 30 "https://public.example/"
xdotool key alt+w
xdotool type --delay 30 "firefox"
xdotool key alt+a Return
drive expect dialog Browsers absent
check "the rule added below the others, every line before kept" "$(tr -d '\r' <"$app/Browsers.txt")" \
  "$(tr -d '\r' <"$RIG_DIR/Browsers.before")
https://public.example/|||firefox"
check "the version before kept beside it" "$(cmp "$app/Browsers.txt.bak" "$RIG_DIR/Browsers.before" &&
  echo same)" "same"
drive press "Querlo Settings" OK -- expect dialog "Querlo Settings" absent
search '!p birds' "Public (Web)" Return
if wait_for birds 1 0; then
  check "the public engine now opens in Firefox" "$(starts_for birds)" \
    "firefox.exe|https://public.example/?q=birds"
fi

drive command exit
expect_ended "Exit"

echo "browsers end to end: $failed failed"
[ "$failed" -eq 0 ]
