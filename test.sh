#!/usr/bin/env bash
# Builds fourmiliere and its tests (installing what they need) and runs them.
#   ./test.sh              Release build in build/
#   ./test.sh --sanitize   address and undefined-behaviour sanitizers, in build-sanitize/
#   ./test.sh --web        only the tests of the page and the Node build (./web.sh build),
#                          against the Release build in build/
set -euo pipefail
cd "$(dirname "$0")"
. scripts/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_TESTS[@]}"
dossier=build
options=(-DCMAKE_BUILD_TYPE=Release -DFOURMILIERE_TESTS=ON -DFOURMILIERE_WEB=)
seulement=()
if [ "${1:-}" = "--web" ]; then
    installer_paquets "${PAQUETS_WEB[@]}" "${PAQUETS_TESTS_WEB[@]}"
    ./web.sh build
    options=(-DCMAKE_BUILD_TYPE=Release -DFOURMILIERE_TESTS=ON -DFOURMILIERE_WEB="$PWD/build-web")
    seulement=(-L web)
fi
if [ "${1:-}" = "--sanitize" ]; then
    dossier=build-sanitize
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOURMILIERE_TESTS=ON -DFOURMILIERE_SANITIZE=ON)
    # Any report ends the process with an error, so none can pass unseen.
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=99:detect_leaks=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=99"
fi
cmake -S . -B "$dossier" "${options[@]}" >/dev/null
cmake --build "$dossier" --parallel "$(nproc)"
cd "$dossier"
ctest "${seulement[@]}" --output-on-failure --parallel "$(nproc)" --timeout 600
