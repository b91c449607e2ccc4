#!/usr/bin/env bash
# Builds fourmiliere and its tests (installing what they need) and runs them.
#   ./test.sh              Release build in build/ (./run.sh builds in build-run/:
#                          neither rebuilds the other's)
#   ./test.sh --sanitize   address and undefined-behaviour sanitizers, in build-sanitize/
#   ./test.sh --web        only the tests of the page and the Node build (./web.sh build),
#                          against the Release build in build/
#   ./test.sh --install    only the tests of the installed program (label installation):
#                          cmake --install, the Debian packages, the recipes of README
#                          with GNU parallel over ssh and on a one-node Slurm cluster,
#                          against the Release build in build/ (installs Slurm, munge and
#                          the ssh server; the cluster and sshd run only for the tests)
# Run as root, the tests of the outputs create the system user fourmiliere-essai
# (tests/sorties/), which stays.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/paquets.sh
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_TESTS[@]}" "${PAQUETS_PYTHON[@]}"
dossier=build
options=(-DCMAKE_BUILD_TYPE=Release -DFOURMILIERE_TESTS=ON -DFOURMILIERE_WEB= -DFOURMILIERE_TESTS_INSTALLATION=OFF)
seulement=()
if [ "${1:-}" = "--web" ]; then
    installer_paquets "${PAQUETS_WEB[@]}" "${PAQUETS_TESTS_WEB[@]}"
    ./web.sh build
    options=(-DCMAKE_BUILD_TYPE=Release -DFOURMILIERE_TESTS=ON -DFOURMILIERE_WEB="$PWD/build-web"
        -DFOURMILIERE_TESTS_INSTALLATION=OFF)
    seulement=(-L web)
fi
if [ "${1:-}" = "--install" ]; then
    installer_paquets "${PAQUETS_INSTALLATION[@]}"
    options=(-DCMAKE_BUILD_TYPE=Release -DFOURMILIERE_TESTS=ON -DFOURMILIERE_WEB= -DFOURMILIERE_TESTS_INSTALLATION=ON)
    seulement=(-L installation)
fi
if [ "${1:-}" = "--sanitize" ]; then
    dossier=build-sanitize
    # The Python module is left out: the interpreter is not built with the sanitizers.
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOURMILIERE_TESTS=ON -DFOURMILIERE_SANITIZE=ON -DFOURMILIERE_PYTHON=OFF)
    # Any report ends the process with an error, so none can pass unseen.
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=99:detect_leaks=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=99"
fi
cmake -S . -B "$dossier" "${options[@]}" >/dev/null
cmake --build "$dossier" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cd "$dossier"
ctest "${seulement[@]}" --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --timeout 600
