#!/usr/bin/env bash
# Every source file is named in a CMake list: the build lists its sources
# instead of globbing, so a file added to a folder but to no list would
# otherwise be left out of the build without a word. A list names a file by
# its path from the list's own folder, or from the top through
# ${PROJECT_SOURCE_DIR}.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
named() {  # named LIST PATH: the list names the path as a whole entry
  local pattern=${2//./\\.}
  grep -qE "(^|[[:space:](]|\}/)${pattern}([[:space:])]|$)" "$1"
}
missing=0
while IFS= read -r file; do
  found=0
  dir=$(dirname "$file")
  while :; do
    rel=${file#"$dir"/}
    [ "$dir" = . ] && rel=$file
    if [ -f "$dir/CMakeLists.txt" ] && named "$dir/CMakeLists.txt" "$rel"; then found=1; break; fi
    [ "$dir" = . ] && break
    dir=$(dirname "$dir")
  done
  # Lists that name files of other folders from the top.
  if [ "$found" = 0 ] && grep -rqF --include=CMakeLists.txt "\${PROJECT_SOURCE_DIR}/$file" \
       app tools tests bench fuzz packaging 2>/dev/null; then
    found=1
  fi
  if [ "$found" = 0 ]; then
    echo "check-sources: $file is in no CMake source list" >&2
    missing=1
  fi
done < <(find platform document analysis acquisition simulation register view app tools tests bench fuzz \
           -name '*.cpp' -not -path 'app/art/*' | sed 's|^\./||' | sort)
exit $missing
