# What the end-to-end stages share, sourced after the rig has started: PASS/FAIL lines with a
# running count of failures, running a driver program whose own checks print the same way, and
# reading and writing the program's settings in the registry of the rig's prefix. A step that
# the later ones depend on (a start, an end, the window they work in) stops the stage when it
# fails, with a STOP line: what would follow only repeats its consequences.

failed=0
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; }
check() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: got '$2', expected '$3'"; fi; }

# Runs a step that later steps need: CMD ARGS... When it fails, the stage ends here.
need() {
  local before=$failed
  "$@"
  [ "$failed" -eq "$before" ] && return 0
  echo "STOP the steps after this one need it: $*"
  echo "end to end: stopped at a failed prerequisite, $failed failed"
  exit 1
}

# A driver that hangs would hold the stage for ever: bounded, and said.
driver_limit=180

# The driver's checks, each printing PASS or FAIL; several go in one call, separated by "--".
# A driver that fails without saying which check failed counts as one failure.
# What the driver and Wine write on standard error (Wine's err channel among it) is shown only
# when the driver fails: a rare failure in which the driver printed nothing at all, so never
# reached its own checks, is then told by Wine. Kept apart from the output, which steps read.
drive() {
  WINEDEBUG=-all,err+all timeout "$driver_limit" "$RIG_WINE" "$driver_exe" "$@" \
    >"$RIG_DIR/driver.out" 2>"$RIG_DIR/driver.err"
  local status=$? failures
  tr -d '\r' <"$RIG_DIR/driver.out"
  failures=$(grep -c '^FAIL' "$RIG_DIR/driver.out")
  if [ "$status" -eq 124 ]; then
    echo "FAIL the driver did not end in $driver_limit s: $*"
    failures=$((failures + 1))
  elif [ "$status" -ne 0 ] && [ "$failures" -eq 0 ]; then
    echo "FAIL the driver ended with status $status: $*"
    [ -s "$RIG_DIR/driver.out" ] || echo "  (it printed nothing: its own code never ran)"
    failures=1
  fi
  [ "$status" -eq 0 ] || sed 's/\r$//; s/^/  stderr: /' "$RIG_DIR/driver.err"
  failed=$((failed + failures))
}

# Waits up to 15 s for the Nth address to reach the browser stand-in (the shell starts the
# browser in a process of its own) and checks it: N EXPECTED.
expect_opened() {
  local n=$1 expected=$2
  for _ in $(seq 1 150); do
    [ "$(rig_opened | wc -l)" -ge "$n" ] && break
    sleep 0.1
  done
  check "address $n reaches the browser" "$(rig_opened | sed -n "${n}p")" "$expected"
}

# Waits up to 10 s for the program started as $querlo_pid to end, and checks its exit status.
# The stage stops when it has not ended: the next start would meet the old instance.
expect_ended() { need check_ended "$1"; }
check_ended() {
  local status=running
  for _ in $(seq 1 100); do
    if ! kill -0 "$querlo_pid" 2>/dev/null; then
      wait "$querlo_pid" 2>/dev/null
      status=$?
      break
    fi
    sleep 0.1
  done
  check "$1: the program ends with status 0" "$status" "0"
}

# What the driver prints for a question (a window's text, a control's centre, a rectangle).
ask() { timeout "$driver_limit" "$RIG_WINE" "$driver_exe" "$@" | tr -d '\r'; }

# The text of HKCU\Software\Querlo\SECTION\KEY, blanks inside it included; empty when absent.
reg_value() {
  "$RIG_WINE" reg query "HKCU\\Software\\Querlo\\$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v key="$2" '$1 == key { $1 = ""; $2 = ""; sub(/^  */, ""); print }'
}
# Sets HKCU\Software\Querlo\SECTION\KEY to TEXT.
reg_set() { "$RIG_WINE" reg add "HKCU\\Software\\Querlo\\$1" /v "$2" /d "$3" /f >/dev/null 2>&1; }

# The name of HOST's files in the program's icon cache, without their extension: the 64-bit
# FNV-1a of the host, in hexadecimal. Each file holds the host, a line end and the icon's bytes.
icon_cache_name() { # HOST
  python3 -c 'import sys
h = 0xcbf29ce484222325
for b in sys.argv[1].encode(): h = ((h ^ b) * 0x100000001b3) % 2**64
print("%016x" % h)' "$1"
}
