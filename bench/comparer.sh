#!/usr/bin/env bash
# Time of this program against another commit of it, side by side: the other
# commit (by default the code before any work on speed) is built in a
# temporary worktree, then whole headless runs of both are alternated, and the
# medians of their processor time are printed with their ratio.
#
#   bench/comparer.sh                     against 1f26c4b, 5 rounds
#   bench/comparer.sh COMMIT [ROUNDS]
#
# Processor time (user) rather than elapsed time, and alternated runs, so that
# the load of a shared machine weighs on both alike; it still drifts by some
# per cent from minute to minute (instructions.sh counts instructions instead).
set -euo pipefail
cd "$(dirname "$0")/.."

reference=${1:-1f26c4b}
tours=${2:-5}

temp=$(mktemp -d)
trap 'git worktree remove --force "$temp/arbre" >/dev/null 2>&1 || true; rm -rf "$temp"' EXIT

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$(nproc)" --target fourmiliere >/dev/null
git worktree add --detach "$temp/arbre" "$reference" >/dev/null 2>&1
cmake -S "$temp/arbre" -B "$temp/build" -DCMAKE_BUILD_TYPE=Release -DFOURMILIERE_WINDOW=OFF \
    -DFOURMILIERE_TESTS=OFF >/dev/null
cmake --build "$temp/build" --parallel "$(nproc)" --target fourmiliere >/dev/null

nouveau=build/fourmiliere
ancien=$temp/build/fourmiliere

# Processor time of one headless run, in seconds.
duree() {  # program, ants, cycles
    local t
    t=$( { /usr/bin/time -f '%U' "$1" --headless --seed 1234 --cycles "$3" <<<"$2" >/dev/null; } 2>&1 )
    echo "${t##*$'\n'}"
}

mediane() { printf '%s\n' "$@" | sort -g | sed -n "$(( ($# + 1) / 2 ))p"; }
minimum() { printf '%s\n' "$@" | sort -g | head -n 1; }

echo "processor time of a headless run, seed 1234, $tours alternated rounds: median (fastest)"
printf '%6s %8s %14s %16s %14s\n' ants cycles "this (s)" "$reference (s)" ratio
# Ants, then cycles: about half a second of this program each.
for t in "25 300000" "100 75000" "999 10000"; do
    read -r n c <<<"$t"
    a=() b=()
    for _ in $(seq "$tours"); do
        a+=("$(duree "$nouveau" "$n" "$c")")
        b+=("$(duree "$ancien" "$n" "$c")")
    done
    ma=$(mediane "${a[@]}") mb=$(mediane "${b[@]}")
    na=$(minimum "${a[@]}") nb=$(minimum "${b[@]}")
    printf '%6d %8d %6s (%5s) %8s (%5s) %6.2f (%4.2f)\n' "$n" "$c" "$ma" "$na" "$mb" "$nb" \
        "$(echo "$mb / $ma" | bc -l)" "$(echo "$nb / $na" | bc -l)"
done
