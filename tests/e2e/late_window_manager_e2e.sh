#!/usr/bin/env bash
# The real quintara started before the window manager: openbox started after it, and then
# `openbox --replace`, each frames the window with nothing around it.
#
#   late_window_manager_e2e.sh QUINTARA
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 QUINTARA" >&2
  exit 2
fi
quintara=$1
here=$(cd "$(dirname "$0")" && pwd)
stop_pids=(replacing_pid quintara_pid)
quintara_pid="" replacing_pid=""
# shellcheck source=xserver/common.sh
. "$here/xserver/common.sh"
need_tools Xvfb openbox xdotool xprop xwininfo

make_work late-wm
mkdir -p "$work/config"
start_xvfb 1280x1024
program_environment "$quintara"
"${program_env[@]}" "$quintara" >"$work/quintara.out" 2>"$work/quintara.err" &
quintara_pid=$!
wait_for_window

# Nothing around the window: no frame extents, and the window itself 640 x 480 at scale 1.
undecorated() {
  [ "$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null)" = "_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ]
}
# The size of the window manager's outer window: the child of the root that holds the window.
framed_size() {
  local id tree root parent
  id=$(printf '0x%x' "$window")
  while :; do
    tree=$(xwininfo -tree -id "$id")
    root=$(sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
    parent=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
    [ -n "$parent" ] && [ "$parent" != "$root" ] || break
    id=$parent
  done
  xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}
managed() { xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }

start_openbox XDG_CONFIG_HOME="$work/config"
wait_until "openbox did not take the window" managed
wait_until "openbox decorates the window it found: extents $(xprop -id "$window" _NET_FRAME_EXTENTS)" undecorated
size=$(framed_size)
[ "$size" = 640x480 ] || fail "openbox started after quintara frames it at $size, not 640x480"
echo "openbox started after quintara: outer window $size, extents 0, 0, 0, 0"

# Another window manager taking over from the first.
env XDG_CONFIG_HOME="$work/config" openbox --replace >"$work/replace.log" 2>&1 &
replacing_pid=$!
gone() { ! kill -0 "$wm_pid" 2>/dev/null; }
wait_until "the first openbox did not step aside" gone
wm_pid=$replacing_pid replacing_pid=""
wait_until "the new openbox did not take the window" managed
wait_until "openbox --replace decorates the window: extents $(xprop -id "$window" _NET_FRAME_EXTENTS)" undecorated
size=$(framed_size)
[ "$size" = 640x480 ] || fail "after openbox --replace the window is framed at $size, not 640x480"
echo "openbox --replace: outer window $size, extents 0, 0, 0, 0"

kill -0 "$quintara_pid" 2>/dev/null || fail "quintara ended: $(cat "$work/quintara.err")"
kill -TERM "$quintara_pid"
await_exit "$quintara_pid" 30 "quintara did not end on SIGTERM"
quintara_pid=""
[ $rc -eq 0 ] || fail "quintara exited $rc: $(cat "$work/quintara.err")"
[ ! -s "$work/quintara.err" ] || fail "quintara wrote to stderr: $(cat "$work/quintara.err")"
echo passed
