#!/usr/bin/env bash
# Builds the Debian package of this build with CPack into a temporary directory and checks it with
# dpkg-deb: its name, its control fields (version from the project, Depends computed from the
# binaries), the postinst note and exactly the installed tree under /usr. Exit status 77 (skipped)
# where the Debian tools are missing.
#
#   check-package.sh BUILD_DIR VERSION "ICON_SIZES" [PROGRAM...]
set -euo pipefail
source "$(dirname "$0")/expected-tree.sh"
build=$1
version=$2
sizes=$3
shift 3
programs=("$@")

for tool in cpack dpkg-deb dpkg-shlibdeps dpkg; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi

arch=$(dpkg --print-architecture)
deb=$tmp/out/ziduriva_${version}_$arch.deb
[ -f "$deb" ] || { echo "FAIL: no $(basename "$deb"); cpack made: $(ls "$tmp/out")" >&2; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = ziduriva ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Section)" = science ] || fail "Section is '$(field Section)'"
depends=$(field Depends)
required=(libc6 libstdc++6)
[ ${#programs[@]} -gt 0 ] && required+=(libqt6widgets6 libqt6charts6)
packages=" $(sed -e 's/([^)]*)//g' -e 's/[,|]/ /g' <<<"$depends" | tr -s ' ') "
for library in "${required[@]}"; do
  [[ "$packages" == *" $library "* ]] || fail "Depends lacks $library: $depends"
done

dpkg-deb --control "$deb" "$tmp/control"
postinst=$tmp/control/postinst
if [ -f "$postinst" ]; then
  [ -x "$postinst" ] || fail "postinst is not executable"
  sh -n "$postinst" || fail "postinst is not a valid shell script"
  grep -q dialout "$postinst" || fail "postinst does not mention the dialout group"
  note=$(sh "$postinst" configure) || fail "postinst configure failed"
  grep -q dialout <<<"$note" || fail "postinst configure says nothing about dialout"
else
  fail "the package has no postinst"
fi

if ! diff <(expected_tree "$sizes" "${programs[@]}" | sed 's|^|usr/|' | sort) \
  <(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort) >"$tmp/tree.diff"; then
  fail "the package's files differ from the expected ones (< expected, > packaged):"
  cat "$tmp/tree.diff" >&2
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "$(basename "$deb") holds ${programs[*]:-no programs} and meter-sim; Depends: $depends"
