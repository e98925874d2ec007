#!/usr/bin/env bash
# The core's folders are layers that include one way only, each the ones
# listed before it:
#   platform <- document <- analysis <- acquisition <- register <- simulation <- view
# Front ends (app/, tools/) and tests may include any layer; no layer includes
# a front end or Qt. Prints every include against the layers and fails when
# there is one. Run by the build (target check_layers) and by hand.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
layers=(platform document analysis acquisition register simulation view)
frontends=(app tools tests bench fuzz)

bad=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  layer=${layers[$i]}
  [ -d "$root/$layer" ] || continue
  forbidden=("${frontends[@]}")
  for ((j = i + 1; j < ${#layers[@]}; j++)); do forbidden+=("${layers[$j]}"); done
  pattern=$(IFS='|'; echo "${forbidden[*]}")
  while IFS= read -r hit; do
    echo "layer error: $hit (a $layer file may include only: ${layers[*]:0:$((i + 1))})" >&2
    bad=1
  done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($pattern)/" "$root/$layer" \
             --include='*.h' --include='*.cpp' | sed "s|^$root/||" || true)
  while IFS= read -r hit; do
    echo "layer error: $hit (the core is free of Qt)" >&2
    bad=1
  done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q" "$root/$layer" \
             --include='*.h' --include='*.cpp' | sed "s|^$root/||" || true)
done
exit $bad
