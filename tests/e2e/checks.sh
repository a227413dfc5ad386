# What the end-to-end stages share, sourced after the rig has started: PASS/FAIL lines with a
# running count of failures, and running a driver program whose own checks print the same way.

failed=0
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; }
check() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: got '$2', expected '$3'"; fi; }

# The driver's checks, each printing PASS or FAIL; several go in one call, separated by "--".
# A driver that fails without saying which check failed counts as one failure.
drive() {
  "$RIG_WINE" "$driver_exe" "$@" >"$RIG_DIR/driver.out" 2>&1
  local status=$? failures
  tr -d '\r' <"$RIG_DIR/driver.out"
  failures=$(grep -c '^FAIL' "$RIG_DIR/driver.out")
  if [ "$status" -ne 0 ] && [ "$failures" -eq 0 ]; then
    echo "FAIL the driver ended with status $status: $*"
    failures=1
  fi
  failed=$((failed + failures))
}
