# What the X-server scripts share: their tools, a private work folder, an Xvfb, openbox, the
# program's environment, its window, and the end of everything they started however they end.
# Sourced under `set -euo pipefail` by a script that sets `stop_pids` to the names of the
# variables holding what it starts ("snap_pids[@]" for an array); those end before the X server.

xvfb_pid="" wm_pid=""

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (./dev test installs it)" >&2; exit 1; }
  done
}

# wait_until WHAT COMMAND...: until the command succeeds, failing with WHAT after $wait_seconds
# (20 unless the caller says; a guard against a hang).
wait_until() {
  local deadline=$((SECONDS + ${wait_seconds:-20})) what=$1
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "$what"
    sleep 0.05
  done
}

cleanup() {
  local name pid pids=()
  for name in "${stop_pids[@]}" wm_pid; do pids+=("${!name}"); done
  for pid in "${pids[@]}"; do
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  done
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; fi
  for pid in "${pids[@]}" "$xvfb_pid"; do
    if [ -n "$pid" ]; then wait "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}

# make_work NAME: $work, with run/ and data/ for the program and snaprun/ and snapdata/ for the
# snaps, removed at the end with everything started.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/quintara-$1-XXXXXX")
  trap cleanup EXIT
  trap 'exit 130' INT TERM
  mkdir -p "$work/run" "$work/snaprun" "$work/data" "$work/snapdata"
  chmod 700 "$work/run"
}

# start_xvfb WIDTHxHEIGHT: an X server of that size on a display it picks (-displayfd); exports
# DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  has_display() {
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    [ -s "$work/display" ] && grep -q '^[0-9][0-9]*$' "$work/display"
  }
  wait_until "Xvfb gave no display number" has_display
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
}

# start_openbox [VAR=VALUE...]: the window manager, in the environment given (its own settings,
# not the user's), once it has taken over the screen.
start_openbox() {
  env "$@" openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  wm_running() {
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox did not start: $(cat "$work/openbox.log")"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
  }
  wait_until "openbox did not take over the screen" wm_running
}

# program_environment QUINTARA [VAR=VALUE...]: program_env, the program's private folders on X11
# (with a sanitizer build the software renderer, as the GL stack allocates for good, and
# LeakSanitizer's list of what libraries below SDL keep), and snap_env, the snaps' own folders: a
# snap holding quintara's lock at its start would make it step aside.
program_environment() {
  local quintara=$1
  shift
  program_env=(env "$@" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" SDL_VIDEODRIVER=x11)
  if ldd "$quintara" 2>/dev/null | grep -q libasan; then
    local here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    program_env+=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
    program_env+=(LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp:print_suppressions=0")
  fi
  snap_env=(env XDG_RUNTIME_DIR="$work/snaprun" XDG_DATA_HOME="$work/snapdata")
}

# wait_for_window: $window, the first visible window of $quintara_pid, once it shows one.
wait_for_window() {
  window=""
  window_shown() {
    kill -0 "$quintara_pid" 2>/dev/null || fail "quintara ended at start-up: $(cat "$work/quintara.err")"
    window=$(xdotool search --onlyvisible --pid "$quintara_pid" 2>/dev/null | head -n 1) || true
    [ -n "$window" ]
  }
  local wait_seconds=60  # a sanitizer build starts slowly
  wait_until "quintara showed no window" window_shown
}

# await_exit PID SECONDS WHAT: once PID has ended (failing with WHAT after SECONDS), its exit
# status is in $rc. PID must be a child of this shell.
await_exit() {
  local pid=$1 deadline=$((SECONDS + $2))
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "$3"
    sleep 0.05
  done
  rc=0
  wait "$pid" || rc=$?
}

# expect_idle SECONDS WHAT: quintara uses no CPU at all over that many seconds.
expect_idle() {
  local before after
  before=$(awk '{ print $14 + $15 }' "/proc/$quintara_pid/stat")
  sleep "$1"
  after=$(awk '{ print $14 + $15 }' "/proc/$quintara_pid/stat")
  echo "$2 for $1 s: $((after - before)) ticks of CPU"
  [ $((after - before)) -eq 0 ] || fail "quintara used $((after - before)) ticks of CPU while idle"
}
