# shellcheck shell=bash
# What the icon stages (75, 76) share, sourced from the repository's top after scripts/wine-rig.sh:
# the rig with its drivers, querlo.exe from the release archive in $app, the icon server of
# tests/support on loopback hosts, and the steps that start the program and open its bar.

# Builds the drivers, starts the rig and unpacks querlo.exe into $app. STAGE names the stage in
# its messages.
icon_stage_start() { # STAGE
  local build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
  rig_build querlo_tray_driver querlo_bar_driver querlo_icons_driver || exit 1
  tray_driver=$build/tests/e2e/tray/querlo_tray_driver.exe
  bar_driver=$build/tests/e2e/bar/querlo_bar_driver.exe
  icons_driver=$build/tests/e2e/icons/querlo_icons_driver.exe
  rig_start || exit 1
  rig_paint_frames
  # The program under test is the one shipped: querlo.exe from the release archive.
  app=$RIG_DIR/app
  mkdir -p "$app/icons"
  local zip_path
  zip_path=$(QUERLO_JOBS=${QUERLO_JOBS:-2} scripts/dist.sh | tail -1) && [ -f "$zip_path" ] &&
    unzip -q -o -d "$app" "$zip_path" querlo.exe ||
    { echo "$1: no querlo.exe from the release archive" >&2; exit 1; }
  # shellcheck source=../checks.sh
  source tests/e2e/checks.sh
}
tray() { driver_exe=$tray_driver drive "$@"; }
bar() { driver_exe=$bar_driver drive "$@"; }
icons() { driver_exe=$icons_driver drive "$@"; }

# The icon server on each HOST, serving the files of SERVED (HOST.png or HOST.ico, whatever
# they hold, after HOST.delay seconds), stopped with the rig; sets $port. Its log, "ICON HOST"
# for each request, is $RIG_DIR/icons.log.
start_icon_server() { # SERVED HOST...
  local served=$1 binds=() host
  shift
  for host in "$@"; do binds+=(--bind "$host"); done
  python3 tests/support/suggest_server.py --port-file "$RIG_DIR/icons.port" \
    --log "$RIG_DIR/icons.log" --icons "$served" --lifetime 1200 "${binds[@]}" &
  server_pid=$!
  trap 'stop_server; rig_stop' EXIT
  trap 'stop_server; rig_stop; exit 130' INT
  trap 'stop_server; rig_stop; exit 143' TERM
  for _ in $(seq 1 100); do
    [ -s "$RIG_DIR/icons.port" ] && break
    sleep 0.1
  done
  port=$(cat "$RIG_DIR/icons.port" 2>/dev/null)
  need check "the icon server listens" "$([ -n "$port" ] && echo yes)" yes
}
stop_server() {
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
}

engine() { printf '%s|||http://%s:%s/?q=|1|---%s\r\n' "$1" "$2" "$port" "$3"; }
# How often the server heard HOST ask for its icon.
asked() { grep -cx "ICON $1" "$RIG_DIR/icons.log" 2>/dev/null || true; }

start_querlo() {
  rig_spawn "$app/querlo.exe"
  querlo_pid=$RIG_LAST_PID
}
# The tray drops clicks until its start-up has finished: a left press on the icon until the bar
# shows. The pointer then goes where no list drops, so that no row is hot under it. The bar
# shows $categories.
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
  xdotool mousemove 900 100
  bar expect items "$categories"
}
cache_dir() { find "$WINEPREFIX/drive_c/users" -type d -path '*/Querlo/icons' 2>/dev/null | head -1; }
