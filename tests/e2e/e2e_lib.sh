# Shared by the end-to-end sessions: one host run with its script and the UI driver beside
# it. Sourced; expects wine_run, acad, driver, module and release to be set.
#
#   e2e_setup NAME          a fresh work folder $work (in the current folder) for the session
#   winpath PATH            the Windows name of a Unix path (Wine's drive Z: is /)
#   host_lines LINE ...     writes the host's script (CRLF lines) to $work/host.scr
#   run_session DRAWING DRIVER_SCRIPT [HOST_TIMEOUT_S]
#                           runs acad.exe DRAWING /b host.scr in the background and the driver
#                           in the foreground; the host's output is then in $out, the
#                           driver's in $drv; fails when the driver fails or the host hangs
#   fail TEXT               prints both outputs and ends the test with 1
# SHOTS=FOLDER in the environment keeps the screenshots that driver scripts take of
# $shots/NAME.png (a scratch folder otherwise); E2E_KEEP=1 keeps the work folder.

winpath() {
  local p
  p=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  printf 'Z:%s' "${p//\//\\}"
}

e2e_setup() {
  work=$PWD/e2e_$1_tmp
  rm -rf "$work"
  mkdir -p "$work/appdata"
  shots=${SHOTS:-$work/shots}
  mkdir -p "$shots"
}

host_lines() {
  printf '%s\r\n' "$@" > "$work/host.scr"
}

fail() {
  echo "FAIL: $*"
  echo "--- driver ---"
  echo "${drv:-}"
  echo "--- host ---"
  echo "${out:-}"
  exit 1
}

run_session() {
  local drawing=$1 script=$2 host_timeout=${3:-120}
  rm -f "$work/pid.txt"
  # The probe module reads these: the driver watches this host's windows only, and the
  # plug-in's settings file lives in the session's own folder.
  RIMTRACE_E2E_PID_FILE=$(winpath "$work/pid.txt") RIMTRACE_E2E_APPDATA=$(winpath "$work/appdata") \
    timeout "$host_timeout" "$wine_run" "$acad" "$(winpath "$drawing")" /b "$(winpath "$work/host.scr")" \
    > "$work/host.out" 2>&1 &
  local host=$!
  "$wine_run" "$driver" --timeout 20000 "$(winpath "$script")" > "$work/driver.out" 2>&1
  local driver_rc=$?
  if [ $driver_rc -ne 0 ]; then
    # Nobody will close the dialog now: end the host this session started.
    kill "$host" 2>/dev/null
  fi
  wait "$host"
  local host_rc=$?
  out=$(tr -d '\r' < "$work/host.out")
  drv=$(tr -d '\r' < "$work/driver.out")
  [ $driver_rc -eq 0 ] || fail "the driver failed"
  [ $host_rc -eq 0 ] || fail "the host ended with $host_rc"
}
