#!/usr/bin/env bash
# Checks the include graph of src/ against the layer rules of docs/design.md (section 2).
# usage: check_layers.sh [SRC_DIR]   (exit 0: every include is allowed; 1: it lists those that are not)
set -euo pipefail
src=${1:-"$(dirname "$0")/../../src"}
[ -d "$src" ] || { echo "check_layers: no folder $src" >&2; exit 2; }

# Each layer and the layers it may include, besides itself. Keep in step with docs/design.md.
declare -A may=(
  [history]=""
  [canvas]=""
  [resources]="canvas"
  [framework]="canvas"
  [app]="framework canvas history resources"
  [analyses]="app framework canvas history resources"
  [archive]="app framework canvas history resources"
  [entry]="archive app framework canvas history resources"
  [program]="analyses archive entry app framework canvas history resources"
  [startup]="program analyses archive entry app framework canvas history resources"
  [platform]="framework canvas"
  [web]="framework canvas"
)
# The one folder that may include SDL's headers, and the one that may include emscripten's.
sdl_layer=platform
web_layer=web
# The files of src/ itself (main.cpp) join the layers: they may include any of them.
all_layers=$(printf '%s\n' "${!may[@]}" | sort | tr '\n' ' ')

sdl_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL2/)?SDL[^>]*>'
web_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*<emscripten[/.]'
our_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'

failures=0
fail() {  # file:line, message
  echo "$1: $2"
  failures=$((failures + 1))
}

allowed() {  # layer, included layer
  [ "$1" = "$2" ] && return 0
  case " ${may[$1]} " in *" $2 "*) return 0 ;; esac
  return 1
}

checked=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  case "$rel" in
    */*) layer=${rel%%/*} ;;
    *) layer="" ;;  # src/main.cpp
  esac
  if [ -n "$layer" ] && [ -z "${may[$layer]+set}" ]; then
    fail "src/$rel" "folder $layer has no layer rule (add it to check_layers.sh and docs/design.md)"
    continue
  fi
  checked=$((checked + 1))
  while IFS=: read -r line text; do
    if [[ $text =~ $sdl_include ]]; then
      [ "$layer" = "$sdl_layer" ] || fail "src/$rel:$line" "only $sdl_layer/ includes SDL ($text)"
    elif [[ $text =~ $web_include ]]; then
      [ "$layer" = "$web_layer" ] || fail "src/$rel:$line" "only $web_layer/ includes emscripten ($text)"
    elif [[ $text =~ $our_include ]]; then
      target=${BASH_REMATCH[1]}
      if [[ $target != */* ]]; then
        fail "src/$rel:$line" "includes \"$target\" without its layer folder"
        continue
      fi
      to=${target%%/*}
      if [ -z "${may[$to]+set}" ]; then
        fail "src/$rel:$line" "includes $target from $to/, which is no layer"
      elif [ -z "$layer" ]; then
        :  # main.cpp may include every layer
      elif ! allowed "$layer" "$to"; then
        fail "src/$rel:$line" "$layer may not include $to ($target)"
      fi
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$checked" -eq 0 ]; then
  echo "check_layers: no sources under $src" >&2
  exit 2
fi
if [ "$failures" -gt 0 ]; then
  echo "check_layers: $failures include(s) break the layer rules (layers: ${all_layers% })"
  exit 1
fi
echo "check_layers: $checked files, every include within the layer rules"
