#!/usr/bin/env bash
# A screen's first visit on the desktop: the program's share of the first click on its button in
# a new process, each run in a process of its own, the screens alternating; then the median.
# usage: bench/first_visit.sh [startup_bench] [runs]   (needs jq)
set -euo pipefail
bin=${1:-build-perf/bench/startup_bench}
runs=${2:-11}
declare -A times
for ((i = 0; i < runs; i++)); do
  for screen in FrequencyAnalyzer Patterns; do
    t=$("$bin" --benchmark_filter="ScreenSwitch/${screen}_first/" --benchmark_format=json \
      2>/dev/null | jq -r '.benchmarks[0].real_time')
    times[$screen]+="$t "
  done
done
for screen in FrequencyAnalyzer Patterns; do
  echo "$screen first visit, µs: ${times[$screen]}"
  tr ' ' '\n' <<<"${times[$screen]}" | grep . | sort -g |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
          printf "  median %.0f, longest %.0f\n", m, v[NR] }'
done
