#!/usr/bin/env bash
# Builds the Debian packages of fourmiliere into build-deb/ (installing what
# that needs):
#   build-deb/fourmiliere_<version>_<arch>.deb            the program with its window
#   build-deb/fourmiliere-headless_<version>_<arch>.deb   without it, for machines with
#                                                        no display (no SDL2 needed)
# Their dependencies are those of the libraries the program links. Install one
# with: sudo apt install ./build-deb/fourmiliere_*.deb
set -euo pipefail
RACINE="$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.." && pwd)"
. "$RACINE/scripts/paquets.sh"
. "$RACINE/scripts/programme.sh"
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" dpkg-dev file
# The package with the window is made from run.sh's build, the other from a
# build of its own.
construire_programme
sans_fenetre="$RACINE/build-headless"
cmake -S "$RACINE" -B "$sans_fenetre" "${OPTIONS_PROGRAMME[@]}" -DFOURMILIERE_WINDOW=OFF >/dev/null
cmake --build "$sans_fenetre" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
mkdir -p "$RACINE/build-deb"
for construction in "$CONSTRUCTION_PROGRAMME" "$sans_fenetre"; do
    (cd "$construction" && cpack -G DEB -B "$RACINE/build-deb" >/dev/null)
done
rm -rf "$RACINE/build-deb/_CPack_Packages"
ls "$RACINE"/build-deb/*.deb
