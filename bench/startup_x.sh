#!/usr/bin/env bash
# Start-up as a user meets it: exec to the first frame presented, the whole process on an X server
# of its own, beside a bare SDL program that opens a window of the same size and presents once.
#
#   bench/startup_x.sh QUINTARA [DATA_HOME] [PAIRS]
#
# QUINTARA is the program (build-perf/src/quintara). DATA_HOME is its XDG_DATA_HOME (a history
# file in DATA_HOME/quintara/ is read); without it an empty one gives the built-in draws. PAIRS
# (default 11) runs of each, alternating, the order swapped every pair; one pair first as a
# warm-up. CPUS (e.g. 10,11) pins both programs, XVFB_CPU the X server. VERSUS=OTHER puts another
# build of the program in the bare program's place, to compare two builds. Needs cc, pkg-config
# and libsdl2-dev, Xvfb.
#
# Both programs run under a preloaded shim (startup/stamp_shim.c) that stamps, in ms since the
# exec: its own load (the shared libraries are in), main (the program's static set-up is done),
# SDL_Init's start and end, the window, the renderer, the icon (0: none), SDL_ShowWindow's start
# and end, and the first SDL_RenderPresent, after which the process ends. Printed: the medians of each stamp for both, and the median of the pairs'
# differences in first-frame time.
set -euo pipefail
program=$(realpath "$1")
data=${2:-}
pairs=${3:-11}
here=$(cd "$(dirname "$0")" && pwd)/startup
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/stamp.so" "$here/stamp_shim.c" -ldl
cc -O2 -o "$work/stamp_exec" "$here/stamp_exec.c"
# shellcheck disable=SC2046
cc -O2 -o "$work/bare" "$here/bare_sdl.c" $(pkg-config --cflags --libs sdl2)

# A display of its own. -noreset: without it the server resets whenever its last client leaves,
# which every run here does, and the next run waits for the reset (or fails to connect).
n=200
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
pin_x=()
[ -n "${XVFB_CPU:-}" ] && pin_x=(taskset -c "$XVFB_CPU")
"${pin_x[@]}" Xvfb ":$n" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
[ -e "/tmp/.X11-unix/X$n" ] || { echo "startup_x: Xvfb :$n did not start" >&2; exit 1; }
export DISPLAY=:$n

pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
mkdir -p "$work/data"
[ -n "$data" ] || data=$work/data
run() {  # out-file command...: one start to the first frame, with a runtime folder of its own
  local runtime
  runtime=$(mktemp -d "$work/run.XXXXXX")
  XDG_DATA_HOME=$data XDG_RUNTIME_DIR=$runtime STAMP_OUT=$1 LD_PRELOAD=$work/stamp.so \
    "${pin[@]}" "$work/stamp_exec" "${@:2}" >/dev/null 2>&1 </dev/null || true
  rm -rf "$runtime"
}

# The bare program opens the window at the size the program chose.
runtime=$(mktemp -d "$work/run.XXXXXX")
read -r width height < <(XDG_DATA_HOME=$data XDG_RUNTIME_DIR=$runtime STAMP_SIZE=1 \
  STAMP_OUT=/dev/null LD_PRELOAD=$work/stamp.so "$work/stamp_exec" "$program" 2>/dev/null)
echo "window ${width} x ${height} on a 1280 x 1024 Xvfb -noreset; $pairs pairs; $(uptime | sed 's/.*load/load/')"

other=("$work/bare" "$width" "$height")
[ -n "${VERSUS:-}" ] && other=("$(realpath "$VERSUS")")
run /dev/null "$program"
run /dev/null "${other[@]}"
for i in $(seq "$pairs"); do
  if [ $((i % 2)) -eq 1 ]; then
    run "$work/q" "$program"
    run "$work/b" "${other[@]}"
  else
    run "$work/b" "${other[@]}"
    run "$work/q" "$program"
  fi
done

# Medians of every stamp, then of the pair-by-pair differences of the first frame.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
stamp() { sed -n "s/.* $2=\([0-9.-]*\).*/\1/p; s/^$2=\([0-9.-]*\).*/\1/p" "$work/$1"; }
label=bare
[ -n "${VERSUS:-}" ] && label=other
printf '%-16s %10s %10s\n' "ms since exec" quintara "$label"
for key in loaded main sdl_init_begin sdl_init_end window renderer icon show_begin show_end present1; do
  printf '%-16s %10.2f %10.2f\n' "$key" "$(stamp q "$key" | median)" "$(stamp b "$key" | median)"
done
paste <(stamp q present1) <(stamp b present1) | awk '{ print $1 - $2 }' | median |
  xargs printf "first frame, quintara - $label, median of the pairs: %+.2f ms\n"
echo "runs counted: quintara $(wc -l <"$work/q"), $label $(wc -l <"$work/b")"
