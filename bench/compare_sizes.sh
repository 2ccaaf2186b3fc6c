#!/usr/bin/env bash
# Sizes of pressed books against gzip -9 and xz -9e of the same plain text: the sample book
# (its text as the reader shows it) and a generated 85,000-word etext novel. Prints each
# book's two files together and the ratios book / gzip and book / xz (below 1: smaller).
# Usage: bench/compare_sizes.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
press=$build/tools/press/txrpress
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$press" build books/sample/kell-point.book --picture "$build/books/sample/kell-point.pgm" --out "$work/sample" >/dev/null
"$press" stats "$work/sample" --text >"$work/sample.txt"
"$press" generate --seed 7 --words 85000 --chapters 30 --vocabulary 9000 --plain --out "$work/novel.txt"
"$press" build --plain "$work/novel.txt" --out "$work/novel" >/dev/null 2>&1

report() {
  local name=$1 folder=$2 text=$3
  local book gz xz
  book=$(( $(stat -c %s "$folder/TXR314.DCO") + $(stat -c %s "$folder/TXR314.TCO") ))
  gz=$(gzip -9 -c "$text" | wc -c)
  xz=$(xz -9e -c "$text" | wc -c)
  awk -v n="$name" -v t="$(stat -c %s "$text")" -v b="$book" -v g="$gz" -v x="$xz" 'BEGIN {
    printf "%-8s text %8d  book %7d  gzip -9 %7d  xz -9e %7d  book/gzip %.3f  book/xz %.3f\n", n, t, b, g, x, b / g, b / x }'
}
report sample "$work/sample" "$work/sample.txt"
report novel "$work/novel" "$work/novel.txt"
