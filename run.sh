#!/usr/bin/env bash
# Builds fourmiliere (installing what it needs) and runs it with the given
# options, in the folder it is called from: relative paths are the caller's.
#   ./run.sh [OPTIONS]             the program (./run.sh --help lists its options)
#   ./run.sh --install PREFIX      installs it under PREFIX (bin/, share/man/, ...)
set -euo pipefail
RACINE="$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")" && pwd)"
. "$RACINE/scripts/paquets.sh"
. "$RACINE/scripts/programme.sh"
if [ "${1:-}" = "--install" ]; then
    [ $# -eq 2 ] && [ -n "$2" ] || { echo "usage: ./run.sh --install PREFIX" >&2; exit 2; }
    construire_programme
    prefixe="$(realpath -m "$2")"
    cmake --install "$CONSTRUCTION_PROGRAMME" --prefix "$prefixe" >/dev/null
    echo "fourmiliere installed in $prefixe/bin (its manual: man -l $prefixe/share/man/man1/fourmiliere.1.gz)" >&2
    exit 0
fi
construire_programme
exec "$CONSTRUCTION_PROGRAMME/fourmiliere" "$@"
