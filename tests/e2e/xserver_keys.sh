#!/usr/bin/env bash
# The real quintara on an X server with a window manager (Xvfb + openbox), driven by the keyboard
# alone with xdotool: after each group of keys the screen shows the same pixels as quintara-snap's
# picture after the same key steps (the focus mark only once Tab was pressed, the menus, the
# screens, the dialogs); then Ctrl+C puts the open screen's figures on the clipboard as the
# history tool's report, Ctrl+S saves the picture quintara-snap makes, and a mouse resting on a
# row of figures shows quintara-snap's tooltip while the program uses no CPU.
#
#   xserver_keys.sh QUINTARA QUINTARA-SNAP QUINTARA-XCHECK QUINTARA-HISTORY
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 QUINTARA QUINTARA-SNAP QUINTARA-XCHECK QUINTARA-HISTORY" >&2
  exit 2
fi
quintara=$1 snap=$2 xcheck=$3 history=$4
here=$(cd "$(dirname "$0")" && pwd)
stop_pids=(quintara_pid other_pid)
quintara_pid="" other_pid=""
# shellcheck source=xserver/common.sh
. "$here/xserver/common.sh"
need_tools Xvfb openbox xdotool xwd xclip xprop xmessage

make_work keys
# No Pictures folder yet: the user-dirs file names it, and the first Ctrl+S makes it.
mkdir -p "$work/home" "$work/config"

# 800 x 600: the largest whole scale is 1.
start_xvfb 800x600
# The program starts once the window manager runs, so that it manages the window from the start.
start_openbox HOME="$work/home" XDG_CONFIG_HOME="$work/config"

printf 'XDG_PICTURES_DIR="$HOME/Pictures"\n' >"$work/config/user-dirs.dirs"
program_environment "$quintara" HOME="$work/home" XDG_CONFIG_HOME="$work/config"

"${program_env[@]}" "$quintara" >"$work/quintara.out" 2>"$work/quintara.err" &
quintara_pid=$!

wait_for_window
# The window manager places the window; wait until it holds still and has the focus.
previous=""
for _ in $(seq 100); do
  geometry=$(xdotool getwindowgeometry --shell "$window")
  [ "$geometry" = "$previous" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
  previous=$geometry
  xdotool windowactivate "$window" 2>/dev/null || xdotool windowfocus "$window" || true
  sleep 0.1
done
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X top=$Y
[ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || fail "the window is ${WIDTH}x$HEIGHT"
# The pointer rests off the window, so that no tooltip can come.
xdotool mousemove 790 590

# Waits until the screen shows quintara-snap's picture after the steps (10 s at most).
check() {
  local label=$1 rc
  shift
  "${snap_env[@]}" "$snap" -o "$work/expected.png" "$@" || fail "quintara-snap $*"
  local deadline=$((SECONDS + 10))
  while :; do
    xwd -root -silent -out "$work/shot.xwd" || fail "xwd failed"
    rc=0
    "$xcheck" compare "$work/shot.xwd" "$left" "$top" "$work/expected.png" >"$work/compare" || rc=$?
    [ $rc -eq 0 ] && return 0
    [ $rc -eq 1 ] || fail "comparing after $label: $(cat "$work/compare")"
    [ $SECONDS -lt $deadline ] || fail "after $label the screen differs: $(cat "$work/compare")"
    sleep 0.05
  done
}

# Each group: the keys as xdotool names them, then the same keys as quintara-snap's steps.
groups=(
  "Tab Tab|key:Tab key:Tab"
  "shift+Tab|key:shift+Tab"
  "Tab|key:Tab"
  "space|key:Space"
  "Up Up|key:Up key:Up"
  "F10 Right Down Return|key:F10 key:Right key:Down key:Enter"
  "Escape|key:Escape"
  "alt+n Down Right|key:alt+n key:Down key:Right"
  "Return|key:Enter"
  "Escape|key:Escape"
  "alt|key:Alt"
  "Right Down|key:Right key:Down"
  "Escape Escape|key:Escape key:Escape"
  "F1|key:F1"
  "Return|key:Enter"
)
steps=()
check "start-up"
for group in "${groups[@]}"; do
  keys=${group%%|*}
  read -r -a more <<<"${group#*|}"
  steps+=("${more[@]}")
  kill -0 "$quintara_pid" 2>/dev/null || fail "quintara ended before $keys"
  # shellcheck disable=SC2086
  xdotool key --delay 30 $keys
  check "$keys" "${steps[@]}"
done
echo "${#groups[@]} groups of keys showed quintara-snap's pictures"

# openbox's own Alt shortcuts: its window menu (Alt+Space, closed with Escape) and Alt+Tab to
# another window and back. Alt goes down and up around each, yet the menu bar stays as it was.
xmessage -geometry +0+0 "another program" >/dev/null 2>&1 &
other_pid=$!
xmessage_shown() { xdotool search --onlyvisible --class Xmessage >/dev/null 2>&1; }
wait_until "xmessage showed no window" xmessage_shown
xdotool windowactivate --sync "$window"
check "xmessage shown" "${steps[@]}"
xdotool key alt+space
sleep 0.3
xdotool key Escape
check "openbox's Alt+Space menu, then Escape" "${steps[@]}"
for _ in 1 2; do
  xdotool key alt+Tab
  sleep 0.3
done
quintara_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
wait_until "Alt+Tab twice did not come back to quintara" quintara_active
check "Alt+Tab there and back" "${steps[@]}"
kill "$other_pid" 2>/dev/null || true
wait "$other_pid" 2>/dev/null || true
other_pid=""
echo "openbox's Alt+Space and Alt+Tab left the menu bar unselected"

# Ctrl+C on the Regression Analyzer: the clipboard holds the history tool's report of it, with the
# tested number in front as its JSON gives it. The focus came back to Regression Analyses when
# that screen closed, so Space opens it again.
xdotool key space
steps+=(key:Space)
check "space on the focus that came back" "${steps[@]}"
number=$("${snap_env[@]}" "$snap" --state -o "$work/state.png" "${steps[@]}" | sed -n 's/^TestedNumber=//p')
"${snap_env[@]}" "$history" report regression --number "$number" >"$work/tool.csv" ||
  fail "quintara-history report regression --number $number"
"${snap_env[@]}" "$history" report regression --number "$number" --json >"$work/tool.json" ||
  fail "quintara-history report regression --number $number --json"
grep -q "\"number\":$number," "$work/tool.json" || fail "the JSON gives no number $number: $(cat "$work/tool.json")"
awk -v n="$number" 'NR == 1 { print "number," $0; next } { print n "," $0 }' "$work/tool.csv" >"$work/report.csv"
xdotool key ctrl+c
deadline=$((SECONDS + 10))
until xclip -selection clipboard -o >"$work/clipboard" 2>/dev/null && cmp -s "$work/clipboard" "$work/report.csv"; do
  [ $SECONDS -lt $deadline ] || fail "the clipboard holds: $(diff "$work/clipboard" "$work/report.csv" | head -c 600)"
  sleep 0.1
done
echo "Ctrl+C: the clipboard holds the regression report of number $number ($(wc -l <"$work/report.csv") lines)"

# Ctrl+S: a PNG in the pictures folder, the same as quintara-snap's picture of the same steps.
xdotool key ctrl+s
deadline=$((SECONDS + 10))
until ls "$work/home/Pictures"/quintara-regression-analyzer-*.png >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || fail "Ctrl+S saved no picture in $work/home/Pictures"
  sleep 0.1
done
saved=$(ls "$work/home/Pictures"/quintara-regression-analyzer-*.png | head -n 1)
"${snap_env[@]}" "$snap" -o "$work/expected.png" "${steps[@]}" || fail "quintara-snap ${steps[*]}"
# The file is complete once the message box saying where it is shows: the screen changes.
deadline=$((SECONDS + 10))
while "$xcheck" compare "$work/shot.xwd" "$left" "$top" "$work/expected.png" >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || fail "no message box after Ctrl+S"
  sleep 0.1
  xwd -root -silent -out "$work/shot.xwd" || fail "xwd failed"
done
cmp -s "$saved" "$work/expected.png" || fail "the saved $(basename "$saved") differs from quintara-snap's"
echo "Ctrl+S: $(basename "$saved") shows what quintara-snap shows"
xdotool key Return
check "Return on the message" "${steps[@]}"

# The mouse rests on a row of figures: the tooltip quintara-snap's hover step shows; once it is
# up the loop blocks again and uses no CPU; moving off the window takes it away.
xdotool mousemove $((left + 1 + 300)) $((top + 39 + 75))
check "resting on a row" "${steps[@]}" hover:300,75
expect_idle 3 "idle with a tooltip up"
xdotool mousemove 790 590
check "moving off" "${steps[@]}"

# Enter New Data from the keys: digits and Space after a Tab to Exit drop the numbers rather than
# press Exit, and Enter on the draw as it was stored writes no history file.
history_file="$work/data/quintara/history.sqlite3"
entry_groups=(
  "Escape Tab Tab Tab Tab Tab Tab Tab space|key:Escape key:Tab key:Tab key:Tab key:Tab key:Tab key:Tab key:Tab key:Space"
  "Return|key:Enter"
  "1 1 space Tab Tab 7 space|key:1 key:1 key:Space key:Tab key:Tab key:7 key:Space|13"
  "2 7 space|key:2 key:7 key:Space|13"
  "Escape|key:Escape"
  "Return Return|key:Enter key:Enter|7"
)
for group in "${entry_groups[@]}"; do
  IFS='|' read -r keys more_steps screen <<<"$group"
  read -r -a more <<<"$more_steps"
  steps+=("${more[@]}")
  # shellcheck disable=SC2086
  xdotool key --delay 30 $keys
  check "$keys" "${steps[@]}"
  [ ! -e "$history_file" ] || fail "after $keys a history file was written"
  if [ -n "$screen" ]; then
    state=$("${snap_env[@]}" "$snap" --state -o "$work/state.png" "${steps[@]}")
    grep -qx "ScreenState=$screen" <<<"$state" || fail "after $keys the screen is not $screen: $state"
  fi
done
echo "Enter New Data: typed numbers kept from the buttons, an unchanged draw not written"

xdotool key alt+F4
await_exit "$quintara_pid" 30 "quintara did not end after Alt+F4"
quintara_pid=""
[ $rc -eq 0 ] || fail "quintara exited $rc: $(cat "$work/quintara.err")"
echo passed
