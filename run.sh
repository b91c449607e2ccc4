#!/usr/bin/env bash
# Builds fourmiliere (installing what it needs) and runs it with the given options.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DFOURMILIERE_TESTS=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target fourmiliere >/dev/null
exec build/fourmiliere "$@"
