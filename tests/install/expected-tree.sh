# The files an installation of the given programs holds, relative to the prefix, one a line.
#   expected_tree "ICON_SIZES" [PROGRAM...]
expected_tree() {
  local sizes program id size
  read -r -a sizes <<<"$1"
  shift
  echo bin/meter-sim
  echo bin/ziduriva
  echo share/mime/packages/ziduriva.xml
  for program in "$@"; do
    id="ziduriva-${program,,}"
    echo "bin/$program"
    echo "share/applications/$id.desktop"
    echo "share/icons/hicolor/scalable/apps/$id.svg"
    for size in "${sizes[@]}"; do
      echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
  done
}
