#!/usr/bin/env bash
# Builds the fuzzing targets with clang and libFuzzer in build-fuzz/, and runs
# each from its seed corpus (tests/fuzz/corpus/) for the given seconds.
#   scripts/fuzz.sh          15 seconds each (under two minutes in all), as CI does
#   scripts/fuzz.sh 3600     an hour each
# What a run finds is kept in build-fuzz/corpus/; a failing input is written
# to build-fuzz/ as crash-* (replay it with build-fuzz/tests/fuzz/fuzz_<target> FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_FUZZ[@]}"
secondes=${1:-15}
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFOURMILIERE_FUZZ=ON -DFOURMILIERE_TESTS=OFF -DFOURMILIERE_BENCH=OFF \
    -DFOURMILIERE_WINDOW=OFF >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" \
    --target fuzz_options fuzz_script fuzz_saisie fuzz_rejeu fuzz_liste fuzz_table fuzz_experience \
    fuzz_resume fuzz_monde
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The number entry's lines run past its limit of 4096 bytes.
# A world of one colour is a few kilobytes of PNG, at 16 bits a sample too.
declare -A longueur=([options]=4096 [script]=4096 [saisie]=12000 [rejeu]=4096 [liste]=4096 [table]=8192
                     [experience]=4096 [resume]=8192 [monde]=16384)
for cible in options script saisie rejeu liste table experience resume monde; do
    mkdir -p "build-fuzz/corpus/$cible"
    echo "fuzz_$cible: $secondes s" >&2
    (cd build-fuzz && tests/fuzz/"fuzz_$cible" -max_total_time="$secondes" \
        -max_len="${longueur[$cible]}" -print_final_stats=1 \
        "corpus/$cible" "../tests/fuzz/corpus/$cible") 2>&1 | grep -v '^#[0-9]' >&2
done
