#!/usr/bin/env bash
# Peak memory and idle CPU of the real program after it has shown every screen: opens each of the
# thirteen through the main window's buttons (and a selection's proceed button), back by Escape.
#
#   xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' bench/visit_screens.sh QUINTARA [DATA_HOME]
#
# QUINTARA is the program (build-perf/src/quintara); DATA_HOME as for process_measure.sh. Needs
# an X server without a window manager (the window's client area then lies at (1, 39) in it) and
# xdotool. Says each screen's title as it opens (stderr), then VmHWM and the CPU ticks of 5 s
# idle afterwards.
set -euo pipefail
program=$1
data=${2:-}
scratch=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run" "$scratch/data"
XDG_DATA_HOME=${data:-$scratch/data} XDG_RUNTIME_DIR=$scratch/run "$program" &
pid=$!
sleep 2
win=$(xdotool search --sync --pid "$pid" | head -1)
read -r wx wy < <(xdotool getwindowgeometry "$win" |
  awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
click() {  # client x y
  xdotool mousemove $((wx + 1 + $1)) $((wy + 39 + $2)) click 1
  sleep 0.3
}
back() {
  xdotool key --window "$win" Escape
  sleep 0.3
}
# The centres of the main window's ten buttons; the three selections go on to the screen after.
for button in "124 267" "144 302" "164 337" "184 372" "513 267" "493 302" "433 407" "204 407" \
  "473 337" "453 372"; do
  read -r x y <<<"$button"
  click "$x" "$y"
  echo "opened: $(xdotool getwindowname "$win")" >&2
  case $button in
    "204 407" | "473 337" | "453 372")
      click 473 338  # proceed
      echo "  then: $(xdotool getwindowname "$win")" >&2
      back
      ;;
  esac
  back
done
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep 5
after=$(ticks)
echo "$(awk '/^VmHWM/ { print "VmHWM_kB=" $2 }' "/proc/$pid/status") idle_ticks_5s=$((after - before))"
