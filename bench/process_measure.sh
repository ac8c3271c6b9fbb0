#!/bin/sh
# Peak memory and idle CPU of the real program: starts it, lets it settle, reads /proc, ends it.
#
#   bench/process_measure.sh QUINTARA [DATA_HOME]
#
# QUINTARA is the program (build-perf/src/quintara). DATA_HOME is used as XDG_DATA_HOME (a
# history file in DATA_HOME/quintara/ is loaded); without it an empty temporary one gives the
# built-in draws. The display is the caller's: run it under xvfb-run for an X server, or set
# SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 for SDL's
# offscreen driver. SETTLE (default 3) and IDLE (default 5) are seconds.
#
# Prints VmHWM (peak resident memory) after the idle span, the CPU time the process used during
# it (utime + stime from /proc/PID/stat, in clock ticks) and that as a share of one CPU.
set -eu

program=$1
settle=${SETTLE:-3}
idle=${IDLE:-5}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run" "$scratch/data"
data=${2:-$scratch/data}

XDG_DATA_HOME=$data XDG_RUNTIME_DIR=$scratch/run "$program" &
pid=$!
sleep "$settle"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "process_measure: $program ended during start-up" >&2
  exit 1
fi

# Fields 14 and 15 of /proc/PID/stat; the command name in field 2 has no spaces here.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$idle"
after=$(ticks)
hwm=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")
threads=$(awk '/^Threads/ { print $2 }' "/proc/$pid/status")
hz=$(getconf CLK_TCK)
kill -TERM "$pid"
status=0
wait "$pid" || status=$?

used=$((after - before))
echo "VmHWM_kB=$hwm threads=$threads idle_ticks=$used (CLK_TCK $hz over ${idle} s)" \
  "idle_cpu_percent=$(awk -v t="$used" -v hz="$hz" -v s="$idle" 'BEGIN { printf "%.2f", 100 * t / hz / s }')" \
  "exit_after_SIGTERM=$status"
