#!/usr/bin/env bash
# The real quintara on an X server (Xvfb at scale 1) driven with xdotool through every screen and
# help dialog, each screenshot the same pixels as quintara-snap's picture after the same steps;
# then a second start, the idle CPU use, and closing the window.
#
#   xserver_e2e.sh QUINTARA QUINTARA-SNAP QUINTARA-XCHECK
#
# quintara-xcheck (beside this script, in xserver/) plans the tour and compares the pictures.
# The Random Numbers Generator's digits come from the time of day at start-up, so where they may
# stand is left out of its comparisons (the tour marks it); its frame, panels and buttons count.
# Pictures that differ are kept in ./xserver_e2e_failures (shown on the screen, and expected).
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 QUINTARA QUINTARA-SNAP QUINTARA-XCHECK" >&2
  exit 2
fi
quintara=$1 snap=$2 xcheck=$3
here=$(cd "$(dirname "$0")" && pwd)
stop_pids=(second_pid quintara_pid "snap_pids[@]")
second_pid="" quintara_pid="" snap_pids=()
# shellcheck source=xserver/common.sh
. "$here/xserver/common.sh"
need_tools Xvfb xdotool xwd

started=$SECONDS
make_work xserver
failures=$PWD/xserver_e2e_failures
rm -rf "$failures"
mkdir -p "$work/expected"

# ---------------------------------------------------------------- the X server
# Just big enough for 640 x 480 and too small for 1280 x 960: the largest whole scale is 1.
start_xvfb 800x600

# The children see only private folders: no history and no running quintara of the user.
program_environment "$quintara"

"${program_env[@]}" "$quintara" >"$work/quintara.out" 2>"$work/quintara.err" &
quintara_pid=$!

# ---------------------------------------------------------------- the tour and its pictures
"${snap_env[@]}" "$xcheck" tour >"$work/tour" || fail "quintara-xcheck tour failed"
steps=() actions=() masks=() labels=()
while IFS=$'\t' read -r step action mask label; do
  steps+=("$step") actions+=("$action") masks+=("$mask") labels+=("$label")
done <"$work/tour"
shots=${#steps[@]}

# Picture k is quintara-snap's after steps 1..k (0: the main window at start-up). The clock is
# fixed only so that the pictures are the same from run to run.
jobs_max=$(nproc 2>/dev/null || echo 2)
snap_shots=()
wait_for_snap() {  # the oldest one; forgotten before it is waited for, as it is reaped then
  local pid=${snap_pids[0]} k=${snap_shots[0]}
  snap_pids=("${snap_pids[@]:1}") snap_shots=("${snap_shots[@]:1}")
  wait "$pid" || fail "quintara-snap ${steps[*]:1:k}: $(cat "$work/expected/$k.err")"
}
for ((k = 0; k < shots; ++k)); do
  [ ${#snap_pids[@]} -lt "$jobs_max" ] || wait_for_snap
  "${snap_env[@]}" "$snap" --clock 43200 -o "$work/expected/$k.png" "${steps[@]:1:k}" \
    >"$work/expected/$k.err" 2>&1 &
  snap_pids+=($!) snap_shots+=("$k")
done
while [ ${#snap_pids[@]} -gt 0 ]; do wait_for_snap; done

# ---------------------------------------------------------------- the window
wait_for_window
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X top=$Y
if [ "$WIDTH" -ne 640 ] || [ "$HEIGHT" -ne 480 ]; then
  fail "the window is ${WIDTH}x$HEIGHT, not 640x480"
fi
echo "quintara's window $window at ($left,$top) on display $DISPLAY"

# Waits until the screen shows picture k; a screen that keeps showing something else for a
# second (or changes for ten) has failed.
mismatches=0
check_picture() {
  local k=$1 expected="$work/expected/$1.png" mask=() previous="" stable=0 rc
  local deadline=$((SECONDS + 10))
  [ "${masks[$k]}" = - ] || read -r -a mask <<<"${masks[$k]}"
  while :; do
    xwd -root -silent -out "$work/shot.xwd" || fail "xwd failed"
    rc=0
    "$xcheck" compare "$work/shot.xwd" "$left" "$top" "$expected" "${mask[@]}" \
      >"$work/compare" || rc=$?
    [ $rc -eq 0 ] && return 0
    [ $rc -eq 1 ] || fail "comparing picture $k: $(cat "$work/compare")"
    if [ -n "$previous" ] && cmp -s "$work/shot.xwd" "$previous"; then
      stable=$((stable + 1))
    else
      stable=0
    fi
    if [ $stable -ge 10 ] || [ $SECONDS -ge $deadline ]; then
      mkdir -p "$failures"
      "$xcheck" compare "$work/shot.xwd" "$left" "$top" "$expected" "${mask[@]}" \
        --save "$failures/$k-shown.png" >/dev/null || true
      cp "$expected" "$failures/$k-expected.png"
      echo "DIFFERS $k ${steps[$k]} (${labels[$k]}): $(cat "$work/compare")" >&2
      mismatches=$((mismatches + 1))
      [ $mismatches -lt 5 ] || fail "5 pictures differ; stopped"
      return 0
    fi
    mv "$work/shot.xwd" "$work/previous.xwd"
    previous="$work/previous.xwd"
    sleep 0.05
  done
}

# The same pointer actions as the tour made headless, in screen pixels.
carry_out() {
  local action xy command=()
  for action in $1; do
    xy=${action#*:}
    command+=(mousemove $((left + ${xy%,*})) $((top + ${xy#*,})))
    [ "${action%%:*}" = click ] && command+=(click 1)
  done
  xdotool "${command[@]}"
}

check_picture 0
for ((k = 1; k < shots; ++k)); do
  kill -0 "$quintara_pid" 2>/dev/null || fail "quintara ended at step $k ${steps[$k]}"
  carry_out "${actions[$k]}"
  check_picture "$k"
done
compared=$((shots - mismatches))
echo "$compared of $shots pictures the same as quintara-snap's"
[ $mismatches -eq 0 ] || fail "$mismatches pictures differ (kept in $failures)"

# ---------------------------------------------------------------- one instance, idle, close
"${program_env[@]}" "$quintara" >"$work/second.out" 2>"$work/second.err" &
second_pid=$!
await_exit "$second_pid" 20 "the second quintara is still running"
second_pid=""
[ $rc -eq 0 ] || fail "the second quintara exited $rc: $(cat "$work/second.err")"
[ ! -s "$work/second.out" ] || fail "the second quintara wrote to stdout: $(cat "$work/second.out")"
grep -qx "quintara: already running; its window was brought to the front" "$work/second.err" \
  || fail "the second quintara said: $(cat "$work/second.err")"
kill -0 "$quintara_pid" 2>/dev/null || fail "the first quintara ended with the second"
xdotool search --onlyvisible --pid "$quintara_pid" >/dev/null || fail "the first quintara lost its window"

expect_idle 5 "idle"

# Alt+F4 to the window, as a user closes it (there is no window manager to ask).
xdotool windowfocus "$window" key alt+F4
await_exit "$quintara_pid" 30 "quintara did not end after Alt+F4"
quintara_pid=""
[ $rc -eq 0 ] || fail "quintara exited $rc: $(cat "$work/quintara.err")"
[ ! -s "$work/quintara.err" ] || fail "quintara wrote to stderr: $(cat "$work/quintara.err")"

# ---------------------------------------------------------------- a start that cannot go on
# Its message box ends on SIGTERM (as from timeout or a logout), as the window does.
mkdir -p "$work/blocked/quintara/quintara.lock"  # a folder where the lock file should be
"${program_env[@]}" XDG_DATA_HOME="$work/blocked" "$quintara" >"$work/blocked.out" \
  2>"$work/blocked.err" &
quintara_pid=$!
box_shown() {
  kill -0 "$quintara_pid" 2>/dev/null || fail "quintara ended before its message box: $(cat "$work/blocked.err")"
  xwininfo -root -tree | grep -q '"Quintara Lottery Analyzer"'
}
wait_seconds=60 wait_until "the start that cannot go on showed no message box" box_shown
kill -TERM "$quintara_pid"
await_exit "$quintara_pid" 10 "the message box did not end on SIGTERM"
quintara_pid=""
grep -q "^quintara: no instance lock can be taken: " "$work/blocked.err" \
  || fail "the blocked start said: $(cat "$work/blocked.err")"

echo "passed in $((SECONDS - started)) s"
