#!/usr/bin/env bash
# Builds the program and makes docs/fenetre.png and docs/panneau.png, the
# pictures of the window in the README, from the program itself on a virtual
# display.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_TESTS[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$(nproc)" --target fourmiliere
python3 scripts/capture_panneau.py build/fourmiliere docs
