#!/usr/bin/env bash
# `cpack -G DEB`: the package holds the installed tree under /usr, its Depends are the runtime
# libraries dpkg-shlibdeps found (SDL2, SQLite, libpng and the C/C++ runtime; no -dev package),
# lintian finds no error or warning in it, and the programs unpacked with `dpkg -x` into a
# temporary root run from there.
#
#   debian_package.sh BUILD_DIR VERSION QUINTARA-SNAP
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 BUILD_DIR VERSION QUINTARA-SNAP" >&2; exit 2; }
build=$1 version=$2 build_snap=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/install/expected_files.sh
. "$here/expected_files.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (./dev test installs dpkg-dev)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quintara-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
[ "$(basename "$deb")" = "quintara_${version}_$(dpkg --print-architecture).deb" ] \
  || fail "the package is $(basename "$deb")"

# ---------------------------------------------------------------- control fields
[ "$(dpkg-deb -f "$deb" Package)" = quintara ] || fail "Package is $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libsdl2-2.0-0 libsqlite3-0 libpng16-16 libc6 libstdc++6; do
  # Computed by dpkg-shlibdeps: each with the version its symbols need.
  pattern=$(sed 's/[+.]/\\&/g' <<<"$library")
  grep -Eq "(^|, )$pattern \(>= [^)]+\)" <<<"$depends" || fail "Depends lacks $library (>= ...)"
done
IFS=, read -r -a packages <<<"$depends"
for package in "${packages[@]}"; do
  name=$(awk '{ print $1 }' <<<"$package")
  case $name in
    *-dev | libgtest* | libgmock* | libbenchmark* | libfreetype* | cmake | g++*)
      fail "Depends names $name, which only building needs" ;;
  esac
done

# ---------------------------------------------------------------- what Debian's checker says
# Every tag from pedantic up; not one error or warning may stand (information may).
lintian -EvIL +pedantic --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 \
  || { grep -Eq '^[EW]: ' "$work/lintian" || { cat "$work/lintian"; fail "lintian did not run"; }; }
if grep -Eq '^[EW]: ' "$work/lintian"; then
  fail "lintian: $(grep -cE '^E: ' "$work/lintian") errors, $(grep -cE '^W: ' "$work/lintian") warnings"
  grep -E '^[EW]: ' "$work/lintian" >&2
fi
echo "lintian: $(grep -cE '^E: ' "$work/lintian") errors, $(grep -cE '^W: ' "$work/lintian") warnings, $(grep -cE '^I: ' "$work/lintian") information"

# ---------------------------------------------------------------- contents
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort >"$work/got"
expected_files | sort >"$work/want"
diff -u "$work/want" "$work/got" || fail "the package's files differ from the installed tree's"

# ---------------------------------------------------------------- the unpacked programs run
root=$work/root
dpkg -x "$deb" "$root"
out=$("$root/usr/bin/quintara-history" --version) || fail "the unpacked quintara-history failed"
[ "$out" = "quintara-history $version" ] || fail "quintara-history --version says '$out'"
mkdir -p "$work/run" "$work/data"
chmod 700 "$work/run"
private=(env XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data")
(cd "$work" && "${private[@]}" "$root/usr/bin/quintara-snap" -o x.png) \
  || fail "the unpacked quintara-snap -o x.png failed"
# The same picture as the build tree's snapshot tool makes.
(cd "$work" && "${private[@]}" "$build_snap" -o built.png) || fail "the built quintara-snap failed"
[ -s "$work/x.png" ] && cmp -s "$work/x.png" "$work/built.png" \
  || fail "the unpacked quintara-snap drew another picture than the built one"

[ $failures -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "the package is in order"
