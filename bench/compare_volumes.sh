#!/usr/bin/env bash
# The press on a generated 250,000-word book, too long for one book: `build --epub` and
# `build --plain --volumes auto`, each with its elapsed time and peak memory, and the volumes'
# book files together against xz -9e of the text they show. xz -9e of that text, run here
# too, is the baseline: the ratios below are against it (time and memory) or its output (size).
# Usage: bench/compare_volumes.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
press=$build/tools/press/txrpress
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
book=(--seed 11 --words 250000 --chapters 60 --vocabulary 15000)

"$press" generate "${book[@]}" --plain --out "$work/book.txt"
"$press" generate "${book[@]}" --epub --out "$work/book.epub"

# Runs a command with its output to a file; prints its elapsed seconds and peak KiB.
measure() {
  local output=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$output" 2>&1
  cat "$work/time"
}

# The text the volumes show, one after another, and their book files' bytes together.
volume_text() {
  for volume in "$1"/*/; do "$press" stats "$volume" --text; done
}
volume_bytes() {
  local total=0
  for volume in "$1"/*/; do
    total=$((total + $(stat -c %s "$volume/TXR314.DCO") + $(stat -c %s "$volume/TXR314.TCO")))
  done
  echo "$total"
}

read -r epub_time epub_memory < <(measure "$work/epub.log" "$press" build --epub "$work/book.epub" --volumes auto --out "$work/epub")
read -r plain_time plain_memory < <(measure "$work/plain.log" "$press" build --plain "$work/book.txt" --volumes auto --out "$work/plain")

report() {
  local name=$1 folder=$2 time=$3 memory=$4
  volume_text "$folder" >"$work/$name.text"
  local xz_time xz_memory
  read -r xz_time xz_memory < <(measure "$work/$name.xz" xz -9e -c "$work/$name.text")
  local volumes bytes xz_bytes
  volumes=$(find "$folder" -mindepth 1 -maxdepth 1 -type d | wc -l)
  bytes=$(volume_bytes "$folder")
  xz_bytes=$(stat -c %s "$work/$name.xz")
  awk -v n="$name" -v v="$volumes" -v t="$time" -v m="$memory" -v xt="$xz_time" -v xm="$xz_memory" \
      -v b="$bytes" -v x="$xz_bytes" 'BEGIN {
    printf "%-6s %2d volumes  %6.2f s  %7d KiB peak  | xz -9e %6.2f s %7d KiB  | time/xz %.2f  memory/xz %.2f  books %8d B  xz %8d B  books/xz %.3f\n",
      n, v, t, m, xt, xm, (xt > 0 ? t / xt : 0), m / xm, b, x, b / x }'
}
report epub "$work/epub" "$epub_time" "$epub_memory"
report plain "$work/plain" "$plain_time" "$plain_memory"
