#!/usr/bin/env bash
# Instructions per ant step, counted by callgrind on the real program run
# headless: for each size, two runs of different lengths, the difference of
# their instruction counts over the difference of their ant steps, so that
# start-up and the outputs drop out. Then the same per rule, from a profile
# build where the rules are functions of their own.
#
#   bench/instructions.sh                     builds build/ and build-profil/, prints both tables
#   bench/instructions.sh --programme EXE     the first table for another build of the program
#                                             (the same stretches; steps counted by this one)
#   SEED=7 bench/instructions.sh              another seed (1234 by default)
#   PARAMETRES="pull_balance=3000 rest=10" bench/instructions.sh
#                                             the same with parameters of the rules, the runs
#                                             made in the benchmark's process (fourmiliere_bench
#                                             --course); PARAMETRES= (empty) for the defaults there
set -euo pipefail
cd "$(dirname "$0")/.."

seed=${SEED:-1234}
# Set, even empty: the runs in the benchmark's process, with these NAME=VALUE.
dans_le_banc=${PARAMETRES+oui}
read -r -a reglages <<<"${PARAMETRES:-}"
programme=""
if [ "${1:-}" = "--programme" ]; then
    programme=$(realpath "$2")
fi

# Ants, then the two lengths in cycles: the difference is about a million steps.
tailles=("25 20000 60000" "100 5000 15000" "250 2000 6000" "999 500 1500")

construire() {  # folder, cmake options...
    local dossier=$1
    shift
    cmake -S . -B "$dossier" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dossier" --parallel "$(nproc)" --target fourmiliere fourmiliere_bench >/dev/null
}

temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

# callgrind over one headless run: the profile file it writes. Given the
# benchmark instead of the program, its run of the same cycles.
compter() {  # program, ants, cycles, output
    if [ -n "$dans_le_banc" ]; then
        valgrind --tool=callgrind --callgrind-out-file="$4" \
            "$1" --course "$2" "$3" "$seed" "${reglages[@]}" >/dev/null 2>&1
        return
    fi
    echo "$2" | valgrind --tool=callgrind --callgrind-out-file="$4" \
        "$1" --headless --seed "$seed" --cycles "$3" >/dev/null 2>&1
}

total() { grep -m1 '^summary:' "$1" | awk '{print $2}'; }

construire build
pas() { build/bench/fourmiliere_bench --pas "$@" "$seed" "${reglages[@]}"; }
cible=${programme:-build/fourmiliere}
profil=build-profil/fourmiliere
if [ -n "$dans_le_banc" ]; then
    cible=${programme:-build/bench/fourmiliere_bench}
    profil=build-profil/bench/fourmiliere_bench
    pas 1 1 >/dev/null  # a refused NAME=VALUE stops here, with its line
fi

echo "instructions per ant step, seed $seed, $(basename "$cible")${dans_le_banc:+ --course ${reglages[*]}}"
printf '%6s %16s %12s %14s\n' ants cycles steps "instr/step"
for t in "${tailles[@]}"; do
    read -r n c1 c2 <<<"$t"
    compter "$cible" "$n" "$c1" "$temp/a"
    compter "$cible" "$n" "$c2" "$temp/b"
    p1=$(pas "$n" "$c1")
    p2=$(pas "$n" "$c2")
    i1=$(total "$temp/a")
    i2=$(total "$temp/b")
    printf '%6d %16s %12d %14.1f\n' "$n" "$c1 → $c2" $((p2 - p1)) \
        "$(echo "($i2 - $i1) / ($p2 - $p1)" | bc -l)"
done
[ -n "$programme" ] && exit 0

construire build-profil -DFOURMILIERE_PROFIL=ON -DFOURMILIERE_WINDOW=OFF -DFOURMILIERE_TESTS=OFF
echo
echo "by rule (profile build: rules out of line, so the calls themselves add a little)"
for t in "${tailles[@]}"; do
    read -r n c1 c2 <<<"$t"
    compter "$profil" "$n" "$c1" "$temp/a$n"
    compter "$profil" "$n" "$c2" "$temp/b$n"
    p1=$(pas "$n" "$c1")
    p2=$(pas "$n" "$c2")
    echo "$n $((p2 - p1)) $temp/a$n $temp/b$n"
done | python3 bench/regles.py
