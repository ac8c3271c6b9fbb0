#!/usr/bin/env bash
# The layer check on a copy of src/ with one wrong include planted at a time: each must fail it.
# usage: check_layers_catches.sh CHECK_SCRIPT SRC_DIR
set -euo pipefail
check=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
# file to plant in | the line planted | what the check must say
cases=(
  'canvas/Font.cpp|#include "app/MainWindow.h"|canvas may not include app'
  'history/DrawDays.cpp|#include "canvas/Canvas.h"|history may not include canvas'
  'framework/Menu.cpp|#include "resources/MenuResources.h"|framework may not include resources'
  'framework/Menu.cpp|#include <SDL.h>|only platform/ includes SDL'
  'startup/RaiseChannel.cpp|#include <SDL2/SDL_video.h>|only platform/ includes SDL'
  'platform/SdlEvents.cpp|#include "app/ScreenState.h"|platform may not include app'
  'app/MainWindow.h|#include "program/Screens.h"|app may not include program'
  'analyses/Patterns.cpp|#include "archive/DateSelection.h"|analyses may not include archive'
  'program/Screens.cpp|#include "startup/DataPaths.h"|program may not include startup'
  'entry/EntryData.cpp|  #  include "platform/SdlDesktop.h"|entry may not include platform'
  'app/MainWindow.cpp|#include <emscripten/html5.h>|only web/ includes emscripten'
  'history/web/Renameat2.cpp|#include <emscripten.h>|only web/ includes emscripten'
  'web/WebLoop.cpp|#include "app/QuintaraApp.h"|web may not include app'
  'history/DrawDays.cpp|#include "Helper.h"|without its layer folder'
  'canvas/Font.cpp|#include "tools/Anything.h"|which is no layer'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$c"
  rm -rf "$work/src"
  cp -r "$src" "$work/src"
  [ -f "$work/src/$file" ] || { echo "FAIL: no $file to plant in"; status=1; continue; }
  sed -i "2a\\$line" "$work/src/$file"
  if out=$("$check" "$work/src" 2>&1); then
    echo "FAIL: $line in $file passed the check"
    status=1
  elif ! grep -qF "src/$file:3: " <<<"$out" || ! grep -qF "$expected" <<<"$out"; then
    echo "FAIL: $line in $file: expected \"src/$file:3: ... $expected\", got:"
    echo "$out"
    status=1
  fi
done
# A folder the rules do not know is refused too, so that a new layer comes with its rule.
rm -rf "$work/src"
cp -r "$src" "$work/src"
mkdir "$work/src/extras"
printf '// A file of a folder without a rule.\n' >"$work/src/extras/Extra.cpp"
if "$check" "$work/src" >/dev/null 2>&1; then
  echo "FAIL: a folder without a layer rule passed the check"
  status=1
fi
[ "$status" -eq 0 ] && echo "check_layers_catches: ${#cases[@]} planted includes and a new folder, each caught"
exit "$status"
