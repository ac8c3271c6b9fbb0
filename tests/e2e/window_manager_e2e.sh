#!/usr/bin/env bash
# The real quintara under a window manager (openbox on Xvfb, 1920 x 1440): the window it makes
# (scale, class, name, icon, type, no decoration), the caption's colours as the focus goes and
# comes, the first click after the focus comes back, and a second start raising the first.
#
#   window_manager_e2e.sh QUINTARA QUINTARA-SNAP QUINTARA-XCHECK DESKTOP-ENTRY
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 QUINTARA QUINTARA-SNAP QUINTARA-XCHECK DESKTOP-ENTRY" >&2
  exit 2
fi
quintara=$1 snap=$2 xcheck=$3 entry=$4
here=$(cd "$(dirname "$0")" && pwd)
stop_pids=(other_pid quintara_pid)
quintara_pid="" other_pid=""
# shellcheck source=xserver/common.sh
. "$here/xserver/common.sh"
need_tools Xvfb openbox xdotool xwd xprop xmessage

make_work wm
mkdir -p "$work/config"
: >"$work/compare"

# ---------------------------------------------------------------- X server and window manager
start_xvfb 1920x1440
# The window manager with its own defaults, not the user's settings.
start_openbox XDG_CONFIG_HOME="$work/config"

program_environment "$quintara"
"${program_env[@]}" "$quintara" >"$work/quintara.out" 2>"$work/quintara.err" &
quintara_pid=$!

# quintara-snap's pictures of the same states, to compare with the screen.
"${snap_env[@]}" "$snap" --clock 43200 -o "$work/main.png" || fail "quintara-snap failed"
"${snap_env[@]}" "$snap" --clock 43200 -o "$work/frequency.png" button:1000 || fail "quintara-snap failed"
# The same without the focus: the caption between the main window's boxes, a screen's whole one.
"$xcheck" inactive "$work/main.png" "$work/main-inactive.png" 21,1,619,21 || fail "xcheck inactive failed"
"$xcheck" inactive "$work/frequency.png" "$work/frequency-inactive.png" 1,1,639,21 || fail "xcheck inactive failed"
! cmp -s "$work/main.png" "$work/main-inactive.png" || fail "the inactive picture is the active one"
# Where the tour clicks the Frequency Analyzer button and that screen's Exit, in frame pixels.
"${snap_env[@]}" "$xcheck" tour >"$work/tour" || fail "quintara-xcheck tour failed"
click_of() { awk -F'\t' -v step="$1" '$1 == step { sub(/^click:/, "", $2); print $2; exit }' "$work/tour"; }
open_at=$(click_of button:1000) exit_at=$(click_of button:1013)
[ -n "$open_at" ] && [ -n "$exit_at" ] || fail "the tour has no Frequency Analyzer button or Exit"

wait_for_window

# ---------------------------------------------------------------- the window
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X top=$Y
# 1920 x 1440 takes x3 exactly, edge to edge; a margin is left: x2, centred.
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 960 ] || fail "the window is ${WIDTH}x$HEIGHT, not x2 (1280x960)"
[ "$left" -eq 320 ] && [ "$top" -eq 240 ] || fail "the window is at ($left,$top), not centred"
scale=2
props=$(xprop -id "$window")
prop() { sed -n "s/^$1([^)]*) = //p" <<<"$props"; }
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ "$(prop WM_CLASS)" = "\"$class\", \"$class\"" ] || fail "WM_CLASS is $(prop WM_CLASS), not the entry's $class"
[ "$(prop _NET_WM_NAME)" = '"Quintara Lottery Analyzer"' ] || fail "_NET_WM_NAME is $(prop _NET_WM_NAME)"
[ "$(prop _NET_WM_WINDOW_TYPE)" = _NET_WM_WINDOW_TYPE_NORMAL ] || fail "the window type is $(prop _NET_WM_WINDOW_TYPE)"
if grep -q '^WM_TRANSIENT_FOR' <<<"$props"; then fail "the window is transient for $(prop WM_TRANSIENT_FOR)"; fi
grep -q 'Icon (32 x 32)' <<<"$props" || fail "the window has no 32 x 32 icon"
# Undecorated: asked through the Motif hints, and openbox frames it with nothing around it.
[ "$(prop _MOTIF_WM_HINTS)" = "0x2, 0x0, 0x0, 0x0, 0x0" ] || fail "the Motif hints are $(prop _MOTIF_WM_HINTS)"
[ "$(prop _NET_FRAME_EXTENTS)" = "0, 0, 0, 0" ] || fail "openbox decorates it: extents $(prop _NET_FRAME_EXTENTS)"

shot() { xwd -root -silent -out "$work/shot.xwd" || fail "xwd failed"; }
pixel() { "$xcheck" pixel "$work/shot.xwd" $((left + $1 * scale)) $((top + $2 * scale)); }
same_as() {  # the screen shows this picture at the window's place, every block of pixels
  shot
  "$xcheck" compare "$work/shot.xwd" "$left" "$top" "$1" --scale "$scale" "${@:2}" >"$work/compare"
}
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
caption_is() {  # frame (40,5): the caption's ground, left of the title
  shot
  [ "$(pixel 40 5)" = "$1" ]
}
named() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
navy=0,0,127 white=255,255,255

wait_until "quintara did not get the focus" active_is "$window"
wait_until "the focused window is not quintara-snap's main window: $(cat "$work/compare")" same_as "$work/main.png"

# ---------------------------------------------------------------- focus out and back in
xmessage -geometry 300x100+0+0 "another window" >/dev/null 2>&1 &
other_pid=$!
other=""
# xmessage says no pid on its window; its class names it.
find_other() { other=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1) || true; [ -n "$other" ]; }
wait_until "xmessage showed no window" find_other
focus_other() {
  xdotool mousemove 150 50 click 1
  wait_until "the other window did not take the focus" active_is "$other"
}
focus_other
wait_until "the caption stayed active without the focus ($(pixel 40 5))" caption_is "$white"
# Only the caption changed: its ground white, the title in black, everything else as before.
same_as "$work/main-inactive.png" \
  || fail "without the focus the window is not the inactive main window: $(cat "$work/compare")"

# The first click on the inactive window acts: it opens the Frequency Analyzer.
click() { xdotool mousemove $((left + ${1%,*} * scale + 1)) $((top + ${1#*,} * scale + 1)) click 1; }
click "$open_at"
wait_until "the first click on the inactive window did not open the screen ($(xdotool getwindowname "$window"))" \
  named "Frequency Analyzer"
wait_until "quintara did not get the focus back" active_is "$window"
wait_until "with the focus back the screen is not quintara-snap's: $(cat "$work/compare")" \
  same_as "$work/frequency.png"
# And on a screen: its Exit acts on the first click too.
focus_other
wait_until "the screen's caption stayed active without the focus" caption_is "$white"
same_as "$work/frequency-inactive.png" \
  || fail "without the focus the screen is not its inactive picture: $(cat "$work/compare")"
click "$exit_at"
wait_until "the first click on the screen's Exit did not act" named "Quintara Lottery Analyzer"
wait_until "the caption did not turn active again" caption_is "$navy"
echo "focus: inactive caption without it, first clicks act, active pixels back with it"

# ---------------------------------------------------------------- a second start raises the first
second_start() {
  local rc=0
  "${program_env[@]}" "$quintara" >"$work/second.out" 2>"$work/second.err" || rc=$?
  [ $rc -eq 0 ] || fail "the second quintara exited $rc: $(cat "$work/second.err")"
  [ ! -s "$work/second.out" ] || fail "the second quintara wrote to stdout: $(cat "$work/second.out")"
  grep -qx "quintara: already running; its window was brought to the front" "$work/second.err" \
    || fail "the second quintara said: $(cat "$work/second.err")"
}
on_top() {
  local stacking
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/.*, //')
  [ "$((stacking))" -eq "$window" ]
}
focus_other
second_start
wait_until "the second start did not bring quintara to the front" active_is "$window"
wait_until "quintara is not on top after the second start" on_top
xdotool windowminimize "$window"
viewable() { xwininfo -id "$window" | grep -q 'Map State: IsViewable'; }
unviewable() { ! viewable; }
wait_until "quintara did not minimise" unviewable
second_start
wait_until "the second start did not restore the minimised quintara" viewable
wait_until "the restored quintara has no focus" active_is "$window"
kill -0 "$quintara_pid" 2>/dev/null || fail "the first quintara ended with the second"
echo "second starts: quintara raised, and restored from minimised"

# The system menu (the box at the caption's left) offers Minimize beside Close, as the box at
# the right does.
click 10,10
click 40,29
wait_until "the system menu's Minimize did not minimise quintara" unviewable
second_start
wait_until "the second start did not restore quintara" viewable
wait_until "the restored quintara has no focus" active_is "$window"
wait_until "restored, quintara is not quintara-snap's main window: $(cat "$work/compare")" \
  same_as "$work/main.png"
echo "the system menu's Minimize minimises"

# ---------------------------------------------------------------- closing through the manager
# Alt+F4 is openbox's Close: it asks the window to close (WM_DELETE_WINDOW).
xdotool key alt+F4
await_exit "$quintara_pid" 20 "quintara did not end when its window was closed"
quintara_pid=""
[ $rc -eq 0 ] || fail "quintara exited $rc: $(cat "$work/quintara.err")"
[ ! -s "$work/quintara.err" ] || fail "quintara wrote to stderr: $(cat "$work/quintara.err")"
echo "passed"
