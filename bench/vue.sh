#!/usr/bin/env bash
# The instructions of the Vue's work for the window, counted by callgrind on
# fourmiliere_bench_vue: for each way of showing the run, a composition of the
# world with its overlays, and a cycle's note, each an average over the run.
#
#   bench/vue.sh [ANTS, default 999] [PICTURES, default 200] [SEED, default 7]
set -euo pipefail
cd "$(dirname "$0")/.."
fourmis=${1:-999}
images=${2:-200}
graine=${3:-7}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target fourmiliere_bench_vue >/dev/null
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
noms=("lines to the destinations" "heat map" "tracks" "all three" "all three, ants by state")
echo "instructions, $fourmis ants, seed $graine, $images pictures at 200 cycles and 60 pictures a second"
for k in 1 2 3 4 5; do
    valgrind --tool=callgrind --callgrind-out-file="$temp/c$k" \
        --toggle-collect='*::composer_image(*' --toggle-collect='*::noter_cycle(*' \
        build/bench/fourmiliere_bench_vue "$fourmis" "$images" "$graine" "$k" >/dev/null 2>&1
    # Each counted function's own inclusive count, from its calls.
    callgrind_annotate --inclusive=yes --threshold=100 "$temp/c$k" 2>/dev/null >"$temp/a$k"
    image=$(grep -m1 'composer_image' "$temp/a$k" | awk '{gsub(",", "", $1); print $1}' || true)
    note=$(grep -m1 'noter_cycle' "$temp/a$k" | awk '{gsub(",", "", $1); print $1}' || true)
    cycles=$((images * 200 / 60))
    printf '%-26s %12.0f a picture %10.0f a cycle noted\n' "${noms[$((k - 1))]}:" \
        "$(echo "$image / $images" | bc -l)" "$(echo "${note:-0} / ($cycles + 1200)" | bc -l)"
done
