#!/usr/bin/env bash
# Builds the history loader fuzz targets with clang's libFuzzer into build-fuzz/fuzz (or $1).
# Usage: tests/fuzz/build.sh [output folder]
#   then e.g.  build-fuzz/fuzz/history_loader_fuzz -max_total_time=600 -max_len=65536 \
#                -dict=tests/fuzz/sqlite.dict tests/fuzz/corpus/file
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-fuzz/fuzz}
mkdir -p "$out"
CXX=${CXX:-clang++}
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -fno-omit-frame-pointer -Wall -Wextra -Wpedantic -I"$root/src" -I"$root/tests")
# The history layer is compiled once (without libFuzzer's main) and linked into every target.
lib=()
pids=()
for src in "$root"/src/history/*.cpp; do
  obj="$out/$(basename "${src%.cpp}").o"
  "$CXX" "${flags[@]/-fsanitize=fuzzer,/-fsanitize=fuzzer-no-link,}" -c "$src" -o "$obj" &
  pids+=($!)
  lib+=("$obj")
done
for pid in "${pids[@]}"; do wait "$pid"; done
# One target per kind of input: raw file bytes, crafted rows, a file with its journal.
for kind in File Rows Journal; do
  case $kind in
    File) name=history_loader_fuzz ;;
    Rows) name=history_rows_fuzz ;;
    Journal) name=history_journal_fuzz ;;
  esac
  "$CXX" "${flags[@]}" -DQUINTARA_FUZZ_KIND="$kind" "$root/tests/fuzz/history_loader_fuzz.cpp" \
    "${lib[@]}" -lsqlite3 -o "$out/$name"
  echo "built $out/$name"
done
# The seed maker: tests/fuzz/corpus is its output (run: $out/make_seeds tests/fuzz/corpus).
"$CXX" "${flags[@]/-fsanitize=fuzzer,/-fsanitize=}" "$root/tests/fuzz/make_seeds.cpp" "${lib[@]}" -lsqlite3 \
  -o "$out/make_seeds"
echo "built $out/make_seeds"
