#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the files it puts there, each checked by its own
# validator (desktop entry, AppStream, man pages), the man pages and the completion covering what
# the programs' --help lists, and the installed programs answering --help and --version.
#
#   installed_tree.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 BUILD_DIR SOURCE_DIR VERSION" >&2; exit 2; }
build=$1 source=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/install/expected_files.sh
. "$here/expected_files.sh"
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (./dev test installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quintara-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }

# ---------------------------------------------------------------- the files, no more, no less
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/got"
expected_files | sort >"$work/want"
diff -u "$work/want" "$work/got" || fail "the installed files differ from the list above"
for program in quintara quintara-history quintara-snap; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

# ---------------------------------------------------------------- validators
entry=$prefix/share/applications/$APP_ID.desktop
metainfo=$prefix/share/metainfo/$APP_ID.metainfo.xml
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $out"
if grep -Eq '^[EWIP]:' <<<"$out"; then fail "appstreamcli says: $out"; fi
for page in quintara quintara-history quintara-snap; do
  file=$prefix/share/man/man1/$page.1.gz
  gzip -t "$file" || fail "$page.1.gz is not gzip"
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) \
    || fail "man $page: $out"
  [ -z "$out" ] || fail "man --warnings on $page.1: $out"
  zcat "$file" | grep -q "^\.TH .*\"quintara $version\"" || fail "$page.1 does not carry version $version"
done
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "the metainfo names no MIT licence"

# ---------------------------------------------------------------- licence and changelog
doc=$prefix/share/doc/quintara
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not in the machine-readable format"
grep -qx 'License: MIT' "$doc/copyright" || fail "the copyright file names no MIT licence"
# The licence's own words (the stanza after the one for the files), as LICENSE has them.
awk '/^License: MIT$/ { n++; next } n == 2' "$doc/copyright" | sed -e 's/^ //' -e 's/^\.$//' \
  >"$work/licence-text"
diff <(sed -n '/^Permission/,$p' "$source/LICENSE") "$work/licence-text" >/dev/null \
  || fail "the copyright file's licence text is not LICENSE's"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^quintara ($version) " \
  || fail "changelog.gz does not start with version $version"

# ---------------------------------------------------------------- the entry and the metainfo agree
field() { sed -n "s/^$1=//p" "$entry"; }
[ "$(field Name)" = "Quintara Lottery Analyzer" ] || fail "the menu entry's name is '$(field Name)'"
[ "$(field Exec)" = quintara ] || fail "Exec is '$(field Exec)'"
[ "$(field Icon)" = "$APP_ID" ] || fail "Icon '$(field Icon)' is not the installed icon's name"
[ "$(field StartupWMClass)" = "$APP_ID" ] || fail "StartupWMClass is '$(field StartupWMClass)'"
grep -q "<id>$APP_ID</id>" "$metainfo" || fail "the metainfo's id is not $APP_ID"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $APP_ID.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -Eq '<caption>[^<]+</caption>' "$metainfo" || fail "the screenshot has no caption"
# The screenshot is the README's main picture, the first one it shows.
main_picture=$(grep -o -m1 '!\[[^]]*\]([^)]*)' "$source/README.md" | sed 's/.*(\(.*\))/\1/')
[ -n "$main_picture" ] && [ -f "$source/$main_picture" ] || fail "README has no main picture"
grep -q "<image>[^<]*/$main_picture</image>" "$metainfo" \
  || fail "the screenshot is not the README's main picture $main_picture"

# ---------------------------------------------------------------- the programs
for program in quintara quintara-history quintara-snap; do
  out=$("$prefix/bin/$program" --version) || fail "$program --version failed"
  [ "$out" = "$program $version" ] || fail "$program --version says '$out'"
  "$prefix/bin/$program" --help >"$work/$program.help" || fail "$program --help failed"
  grep -q "^usage: $program" "$work/$program.help" || fail "$program --help shows no usage"
done
# quintara --help answers without a display, and so without a window.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/quintara" --help 2>&1) \
  || fail "quintara --help without a display failed: $out"

# The man pages as plain words: every option and command --help lists appears in its page.
plain() { zcat "$prefix/share/man/man1/$1.1.gz" | sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g'; }
commands=$(sed -n 's/^  \([a-z][a-z]*\) .*/\1/p' "$work/quintara-history.help" | sort -u)
"$prefix/bin/quintara-history" report --help >"$work/report.help"
reports=$(sed -n 's/^  \([a-z][a-z]*\) .*/\1/p' "$work/report.help" | sort -u)
cat "$work/report.help" >>"$work/quintara-history.help"
for program in quintara quintara-history quintara-snap; do
  plain "$program" >"$work/$program.man"
  for option in $(grep -oE -- '--[a-z][a-z-]*' "$work/$program.help" | sort -u); do
    grep -qe "$option" "$work/$program.man" || fail "$program.1 does not tell of $option"
  done
done
[ -n "$commands" ] && [ -n "$reports" ] || fail "no commands or reports found in quintara-history's help"
for command in $commands backup restore backups salvage $reports; do
  grep -qw -e "$command" "$work/quintara-history.man" || fail "quintara-history.1 lacks $command"
done
for step in button: menu: click: hover: key: ok; do
  grep -q -e "$step" "$work/quintara-snap.man" || fail "quintara-snap.1 lacks the step $step"
done

# ---------------------------------------------------------------- bash completion
completion=$prefix/share/bash-completion/completions/quintara-history
complete_words() {  # the words offered for a command line whose last word is being typed
  bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=()
           _quintara_history; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" quintara-history "$@" | sort -u | tr '\n' ' '
}
offered=$(complete_words "")
for command in $commands backup restore backups salvage; do
  grep -qw -e "$command" <<<"$offered" || fail "completion does not offer $command (offers: $offered)"
done
offered=$(complete_words report "")
for report in $reports; do
  grep -qw "$report" <<<"$offered" || fail "completion does not offer report $report"
done
[ "$(complete_words report sk)" = "skips " ] || fail "report sk completes to '$(complete_words report sk)'"
[ "$(complete_words import --d)" = "--date-format --dry-run " ] || fail "import --d completes to '$(complete_words import --d)'"
[ "$(complete_words import --date-format "")" = "dmy mdy ymd " ] \
  || fail "import --date-format offers '$(complete_words import --date-format "")'"
# Any file to import, whatever its name ends in.
touch "$work/draws.tsv" "$work/draws.csv" "$work/draws"
[ "$(complete_words import "$work/draws")" = "$work/draws $work/draws.csv $work/draws.tsv " ] \
  || fail "import offers '$(complete_words import "$work/draws")' for $work/draws"
[ "$(complete_words restore --b)" = "--backup " ] || fail "restore --b completes to '$(complete_words restore --b)'"
[ "$(complete_words report skips --window "")" = "1 2 3 4 5 6 " ] \
  || fail "skips --window offers '$(complete_words report skips --window "")'"

[ $failures -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "installed tree in order"
