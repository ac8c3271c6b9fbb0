#!/usr/bin/env bash
# Checks that the C++ sources agree with .clang-format. Generated tables (the glyph table and the
# seed draws, written by tools/) are left as their generators write them.
# usage: check_format.sh [REPO_DIR]   (exit 0: all formatted; 1: it lists the files that are not)
set -euo pipefail
repo=${1:-"$(dirname "$0")/../.."}
cd "$repo"
command -v clang-format >/dev/null || { echo "clang-format is missing (./dev test installs it)" >&2; exit 1; }

unformatted=()
while IFS= read -r -d '' file; do
  case "$file" in
    src/canvas/FontGlyphs.cpp | src/history/SeedDraws.cpp) continue ;;
  esac
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(find src tools tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if [ ${#unformatted[@]} -gt 0 ]; then
  echo "not formatted (run: clang-format -i FILE):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
