#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format makes
# of it with the repository's .clang-format. `scripts/check-format.sh --fix`
# formats them in place instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${files[@]}"
echo "formatting: ${#files[@]} files as .clang-format asks"
