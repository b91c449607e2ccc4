#!/usr/bin/env bash
# Builds the colony's browser page and its Node build into build-web/
# (installing what they need), then serves the page on this machine.
#   ./web.sh               build, then serve on http://127.0.0.1:8000/ (--port N to choose)
#   ./web.sh build         only build
# build-web/ then holds the page (index.html, page.css, interface.js, page.js,
# page.wasm, pako_deflate.min.js, each with its gzip beside it), which any static
# host can serve, and fourmiliere.js, the program for Node
# (with fourmiliere.wasm and pako_deflate.min.js beside it):
#   echo 25 | node build-web/fourmiliere.js --headless --seed 7 --cycles 3000 --dump -
set -euo pipefail
cd "$(dirname "$0")"
servir=1
port=8000
while [ $# -gt 0 ]; do
    case "$1" in
        build) servir=0 ;;
        --port) port="${2:?--port needs a number}"; shift ;;
        *) echo "usage: ./web.sh [build] [--port N]" >&2; exit 2 ;;
    esac
    shift
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port needs a number" >&2; exit 2 ;; esac
. scripts/paquets.sh
installer_paquets "${PAQUETS_WEB[@]}"
# Emscripten's tools find Debian's JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
. scripts/construction.sh
# The build tree apart, so that build-web/ holds only what the page serves.
# What it does is said on standard error: its output on a terminal, a line
# at each tenth done otherwise (the whole of it in the log).
mkdir -p build-emscripten
journal="$PWD/build-emscripten/construction.log"
: >"$journal"
if [ -f build-web/page.wasm ]; then
    echo "Building the page and the Node build in build-web/" >&2
else
    echo "Building the page and the Node build in build-web/ (the first time takes one or two minutes)" >&2
fi
etape_construction "$journal" "Configuring the page" emcmake cmake -S . -B build-emscripten -DCMAKE_BUILD_TYPE=Release \
    -DFOURMILIERE_SORTIE_WEB="$PWD/build-web"
etape_construction "$journal" "Building the page" \
    cmake --build build-emscripten --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
[ "$servir" = 1 ] || exit 0
# The page's files go compressed where the browser accepts it (their .gz beside them).
exec python3 scripts/servir_web.py "$port" build-web
