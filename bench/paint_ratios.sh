#!/usr/bin/env bash
# Each screen paint's time over memset's from one run of screens_bench, repetitions interleaved.
# usage: bench/paint_ratios.sh [screens_bench] [benchmark flags...]   (needs jq)
# The ratios are min over memset's min and median over memset's median; a filter must keep
# BM_Memset, e.g. --benchmark_filter='BM_Memset|Regression'. The caches come first: the ratios
# depend on whether the 1.12 MB client area fits a core's L2 cache.
set -euo pipefail
bin=${1:-build-perf/bench/screens_bench}
shift || true
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bin" --benchmark_repetitions=11 --benchmark_enable_random_interleaving=true \
  --benchmark_format=json "$@" >"$out" 2>/dev/null
jq -r '"caches: " + ([(.context.caches // [])[] | select(.type != "Instruction")
  | "L\(.level) \(.size / 1024) KB"] | join(", "))' "$out"
jq -r '
  def us: .real_time * (if .time_unit == "ns" then 0.001 elif .time_unit == "ms" then 1000 else 1 end);
  def median: sort | if length % 2 == 1 then .[length / 2 | floor]
                     else (.[length / 2 - 1] + .[length / 2]) / 2 end;
  def r2: . * 100 | round / 100;
  [.benchmarks[] | select(.run_type == "iteration")] | group_by(.run_name)
  | map({name: .[0].run_name, min: (map(us) | min), med: (map(us) | median)}) as $runs
  | ($runs[] | select(.name == "BM_Memset")) as $m
  | "benchmark\tmedian us\tx memset (min / median)",
    "BM_Memset\t\($m.med | r2)\t(min \($m.min | r2) us)",
    ($runs[] | select(.name != "BM_Memset")
     | "\(.name)\t\(.med * 10 | round / 10)\t\(.min / $m.min | r2) / \(.med / $m.med | r2)")
' "$out" | column -t -s $'\t'
