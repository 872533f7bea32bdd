#!/usr/bin/env bash
# Installs this build into a temporary prefix and checks the tree as a desktop sees it: exactly the
# programs with their desktop entries and icons, meter-sim and the MIME types, nothing else; the
# programs answer --version with the suite's version; the desktop entries pass
# desktop-file-validate; the desktop tells the suite's files by the MIME types and offers the
# programs for them.
#
#   check-install.sh BUILD_DIR VERSION "ICON_SIZES" [PROGRAM...]
set -euo pipefail
source "$(dirname "$0")/expected-tree.sh"
build=$1
version=$2
read -r -a sizes <<<"$3"
shift 3
programs=("$@")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for tool in desktop-file-validate update-desktop-database update-mime-database xmllint gio identify; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

id_of() { echo "ziduriva-${1,,}"; }

# The tree: these files and no others.
if ! diff <(expected_tree "${sizes[*]}" "${programs[@]}" | sort) \
  <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$tmp/tree.diff"; then
  fail "the installed tree differs from the expected one (< expected, > installed):"
  cat "$tmp/tree.diff" >&2
fi

# The programs run from the prefix and print the suite's version.
for program in meter-sim ziduriva "${programs[@]}"; do
  [ -x "$prefix/bin/$program" ] || { fail "bin/$program is not executable"; continue; }
  answer=$("$prefix/bin/$program" --version 2>&1) || true
  [ "$answer" = "$program $version" ] || fail "$program --version says '$answer', not '$program $version'"
done

# The MIME types: well-formed, accepted by the database compiler without a word.
xml=$prefix/share/mime/packages/ziduriva.xml
xmllint --noout "$xml" || fail "ziduriva.xml is not well-formed"
# The desktop's view comes from the prefix first, as from /usr for the package; the user's own
# choices are left out.
mkdir -p "$tmp/home"
export XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/config
export PATH=$prefix/bin:$PATH  # an entry whose TryExec is not on the PATH is hidden
mime_log=$(update-mime-database "$prefix/share/mime" 2>&1) || fail "update-mime-database refused the MIME types"
[ -z "$mime_log" ] || fail "update-mime-database complains: $mime_log"
defined=$(xmllint --xpath '//*[local-name()="mime-type"]/@type' "$xml" | sed 's/ type="\([^"]*\)"/\1\n/g')

# Desktop entries: valid, with the program's own icon, a file argument exactly for the programs
# that take one, the texts in the four languages, and MIME types the desktop knows.
takes_file=" Korvel Lirast Brennic "
for program in "${programs[@]}"; do
  id=$(id_of "$program")
  entry=$prefix/share/applications/$id.desktop
  report=$(desktop-file-validate "$entry" 2>&1) || fail "$id.desktop is not valid: $report"
  [ -z "$report" ] || fail "desktop-file-validate on $id.desktop: $report"
  key() { sed -n "s/^$1=//p" "$entry"; }
  exec_line="$program"
  [[ "$takes_file" == *" $program "* ]] && exec_line="$program %f"
  [ "$(key Exec)" = "$exec_line" ] || fail "$id.desktop: Exec=$(key Exec), not $exec_line"
  [ "$(key TryExec)" = "$program" ] || fail "$id.desktop: TryExec=$(key TryExec)"
  [ "$(key Icon)" = "$id" ] || fail "$id.desktop: Icon=$(key Icon), not $id"
  for text in Name GenericName Comment Keywords; do
    [ -n "$(key "$text")" ] || fail "$id.desktop has no $text"
  done
  for language in ru de zh_CN; do
    for text in GenericName Comment Keywords; do
      [ -n "$(key "$text\\[$language\\]")" ] || fail "$id.desktop has no $text[$language]"
    done
  done
  IFS=';' read -r -a types <<<"$(key MimeType)"
  for type in "${types[@]}"; do
    [ "$type" = text/csv ] || grep -qx "$type" <<<"$defined" || fail "$id.desktop names the unknown type $type"
  done
done

# Icons: the scalable one is an SVG document, each PNG has its size.
for program in "${programs[@]}"; do
  id=$(id_of "$program")
  xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "$id.svg is not well-formed"
  for size in "${sizes[@]}"; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || continue
    [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${size}x${size}" ] || fail "$png is not a ${size}x${size} PNG"
  done
done

# The entries and icons of the programs this build lacks wait in the sources; they are checked too.
dist=$(dirname "$0")/../../dist
for program in Korvel Tamrik Denvola Lirast Brennic; do
  id=$(id_of "$program")
  report=$(desktop-file-validate "$dist/applications/$id.desktop" 2>&1) && [ -z "$report" ] ||
    fail "dist/applications/$id.desktop: ${report:-missing}"
  xmllint --noout "$dist/icons/$id.svg" || fail "dist/icons/$id.svg is not well-formed"
done

# The desktop's view: files told by their marks, and the programs offered for them.
samples=$tmp/samples
mkdir -p "$samples"
printf '[Configuration]\r\nVersion=1\r\nAppVersion=Korvel 4.3\r\n[Registers]\r\nR0=1\r\n' >"$samples/station.cfg"
printf '\xef\xbb\xbf[Configuration]\r\nVersion=2\r\nAppVersion=Denvola 4.3\r\n[Registers]\r\n0=1\r\n' >"$samples/manager.cfg"
printf '[Configuration]\nVersion=1\n' >"$samples/unix-lines"
printf '[Configuration]\r\nAppVersion=Korvel 4.3\r\n' >"$samples/no-version.cfg"
printf '[Network]\r\nVersion=1\r\n' >"$samples/other-section.cfg"
printf 'Version=1\r\n[Configuration]\r\n' >"$samples/section-not-first.cfg"
printf '\x28\x23\x34\x12\x00\x08\x00\x04' >"$samples/sweep.daz"
printf '[QXCOLLECTION]\r\n1=15123;  "Wheat"\r\n' >"$samples/tables.clc"
printf '1;2\r\n' >"$samples/table.csv"
while read -r file type; do
  found=$(gio info -a standard::content-type "$samples/$file" | sed -n 's/^ *standard::content-type: //p')
  [ "$found" = "$type" ] || fail "$file is taken for $found, not $type"
done <<'TABLE'
station.cfg application/x-ziduriva-meter1-config
manager.cfg application/x-ziduriva-meter2-config
unix-lines application/x-ziduriva-meter1-config
no-version.cfg text/plain
other-section.cfg text/plain
section-not-first.cfg text/plain
sweep.daz application/x-ziduriva-spectrum
tables.clc application/x-ziduriva-collection
table.csv text/csv
TABLE

# The user's spreadsheet, which opened CSV files before the suite came; it must keep them.
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
printf '[Desktop Entry]\nType=Application\nName=Spreadsheet\nExec=true %%f\nMimeType=text/csv;\n' \
  >"$XDG_DATA_HOME/applications/spreadsheet.desktop"
printf '[Default Applications]\ntext/csv=spreadsheet.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
update-desktop-database "$XDG_DATA_HOME/applications"

if [ ${#programs[@]} -gt 0 ]; then
  update-desktop-database "$prefix/share/applications"
  for program in "${programs[@]}"; do
    id=$(id_of "$program")
    IFS=';' read -r -a types <<<"$(sed -n 's/^MimeType=//p' "$prefix/share/applications/$id.desktop")"
    for type in "${types[@]}"; do
      answer=$(gio mime "$type" 2>&1)
      sed -n '/^Registered applications:/,/^[A-Z]/p' <<<"$answer" | grep -q "$id.desktop" ||
        fail "$id.desktop is not offered for $type"
      # The suite's own files open in one of its programs; a CSV file in whatever opened it before.
      default=$(sed -n 's/^Default application for .*: //p' <<<"$answer")
      if [ "$type" = text/csv ]; then
        [[ "$default" != ziduriva-* ]] || fail "CSV files now open in $default"
      else
        [[ "$default" == ziduriva-* ]] || fail "$type opens in $default"
      fi
    done
  done
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "installed tree of ${programs[*]:-no programs} and meter-sim is complete"
