#!/usr/bin/env bash
# Makes the pictures of README and docs/*.md (in docs/) and the program's
# icon (packaging/) from the program itself, run.sh's build, headless or in
# its window on a virtual display; every one comes out the same bytes each
# time. Then checks the commands and sizes the pages give of them, each in the
# page that shows it. CI runs it and then
#   git diff --exit-code docs/ packaging/
# which fails when a change of the program changed a picture: run it, look at
# the pictures, and commit them.
#   scripts/docs.sh            makes them all (about half a minute)
#   scripts/docs.sh --check    only checks the pages against docs/ as it stands
#   scripts/docs.sh --web      only checks docs/page.md against the page in build-web/
#   scripts/docs.sh --page     makes the page's pictures (docs/page-*.png) from build-web/
#                              (./web.sh build first; Chromium's text, so apart from the others)
set -euo pipefail
RACINE="$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.." && pwd)"
. "$RACINE/scripts/paquets.sh"
. "$RACINE/scripts/programme.sh"

# What each picture is made with, as the pages show it (its outputs in scratch/).
FILM="echo 200 | ./run.sh --headless --seed 7 --cycles 1800 --movie scratch/colonie.gif --zoom 2"
LONG="echo 200 | ./run.sh --headless --seed 7 --cycles 3000 --movie scratch/colonie3000.gif"
SWEEP="./run.sh experiment --ants 25,50,100,250-999:250,999 --seeds 1-20 --cycles 30000"
SWEEP_SORTIES="--out scratch/sweep.csv --plot scratch/experience.png"

# dire PAGE TEXT WHAT: the page (README.md, docs/NAME.md) must say TEXT (its
# lines joined, blanks as one); the message says what to write instead.
echecs=0
joint() { tr -s ' \n' '  ' <"$RACINE/$1"; }
dire() {
    joint "$1" | grep -qF -- "$2" && return 0
    echo "$1 should say: $2 ($3)" >&2
    echecs=$((echecs + 1))
}
ko() { echo $((($1 + 500) / 1000)); }

verifier() {
    local film
    film=$(stat -c %s "$RACINE/docs/colonie.gif")
    dire README.md "${FILM#echo 200 | }" "the command of docs/colonie.gif"
    dire README.md "($(ko "$film") kB)" "the size of docs/colonie.gif"
    dire docs/experiments.md "$SWEEP \\" "the command of docs/experience.png"
    dire docs/experiments.md "$SWEEP_SORTIES" "the command of docs/experience.png"
    if [ -n "${1:-}" ]; then
        dire docs/outputs.md "$(ko "$1") kB ($2 frames)" "the movie of 3000 cycles"
        dire docs/experiments.md "($3 runs," "the runs of docs/experience.png"
    fi
    [ "$echecs" -eq 0 ] || exit 1
}

# The page of ./web.sh build: its sizes, and every file of build-web/ named.
verifier_page() {
    local web="$RACINE/build-web" f tout=0
    [ -f "$web/page.wasm" ] || { echo "no $web/page.wasm: ./web.sh build first" >&2; exit 1; }
    local gz=0
    for f in index.html page.css interface.js page.js page.wasm pako_deflate.min.js; do
        tout=$((tout + $(stat -c %s "$web/$f")))
        gz=$((gz + $(stat -c %s "$web/$f.gz")))
    done
    dire docs/page.md "($(ko "$(stat -c %s "$web/page.wasm")") kB of WebAssembly, $(ko "$tout") kB in all, $(ko "$gz") kB compressed)" \
        "the page's size"
    for f in "$web"/*; do
        joint docs/page.md | grep -qE "\`(build-web/)?${f##*/}\`" ||
            dire docs/page.md "\`${f##*/}\`" "a file of build-web/"
    done
    [ "$echecs" -eq 0 ] || exit 1
}

case "${1:-}" in
    --check) verifier; exit 0 ;;
    --web) verifier_page; exit 0 ;;
    --page)
        [ -f "$RACINE/build-web/page.wasm" ] || { echo "no build-web/page.wasm: ./web.sh build first" >&2; exit 1; }
        installer_paquets "${PAQUETS_TESTS_WEB[@]}"
        /usr/bin/python3 "$RACINE/scripts/capture_page.py" "$RACINE/docs/page-desktop.png" "$RACINE/docs/page-phone.png"
        verifier_page
        exit 0 ;;
    "") ;;
    *) echo "usage: scripts/docs.sh [--check | --web | --page]" >&2; exit 2 ;;
esac
installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_TESTS[@]}"
construire_programme
programme="$CONSTRUCTION_PROGRAMME/fourmiliere"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/scratch"
ln -s "$RACINE/run.sh" "$scratch/run.sh"
cd "$scratch"

eval "$FILM"
cp scratch/colonie.gif "$RACINE/docs/colonie.gif"
eval "$LONG"
images=$(python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import gif
print(len(list(gif.images(open(sys.argv[2], "rb").read()))))' "$RACINE/tests/film" scratch/colonie3000.gif)
eval "$SWEEP $SWEEP_SORTIES" 2>/dev/null
cp scratch/experience.png "$RACINE/docs/experience.png"
python3 "$RACINE/scripts/capture.py" fenetre "$programme" "$RACINE/docs/fenetre.png"
python3 "$RACINE/scripts/capture.py" panneau "$programme" "$RACINE/docs/panneau.png"
"$programme" --headless --ants 200 --seed 7 --cycles 3000 --snapshot monde.png
python3 "$RACINE/scripts/images.py" icone monde.png "$RACINE/packaging/fourmiliere.png"

verifier "$(stat -c %s scratch/colonie3000.gif)" "$images" "$(($(wc -l <scratch/sweep.csv) - 1))"
echo "docs/ and packaging/fourmiliere.png made; git diff --exit-code docs/ packaging/ tells what changed" >&2
