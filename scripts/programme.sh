# Builds the program people run (no tests, no benchmark) in build-run/ of the
# clone, installing the Debian packages it needs; sourced by run.sh and
# scripts/docs.sh, after scripts/paquets.sh, with RACINE the clone's folder.
#
# ./test.sh builds in build/ with other options: the two never rebuild each
# other's tree. When nothing changed since the last build (no file of the
# clone newer than it, the same commit, the same options and packages), not
# even CMake is started, so that a repeated ./run.sh starts at once.

CONSTRUCTION_PROGRAMME="$RACINE/build-run"
# The program alone: the Python module is built by pip (setup.py) or ./test.sh.
OPTIONS_PROGRAMME=(-DCMAKE_BUILD_TYPE=Release -DFOURMILIERE_TESTS=OFF -DFOURMILIERE_BENCH=OFF -DFOURMILIERE_PYTHON=OFF)

# What the last build was made from: the options and packages, the commit
# that --version prints.
_etat_programme() {
    printf '%s\n' "${OPTIONS_PROGRAMME[*]} ${PAQUETS_CONSTRUCTION[*]}"
    git -C "$RACINE" rev-parse -q HEAD 2>/dev/null || echo "no commit"
}

# A file of the clone changed after the build whose state is in `marque`.
_source_changee() {
    local marque=$1
    [ -n "$(find "$RACINE" \( -path "$RACINE/build*" -o -path "$RACINE/.git" -o -path "$RACINE/scratch" \) \
        -prune -o -newer "$marque" -print -quit)" ]
}

# Runs a step of the build: its output on the terminal when there is one (on
# standard error: the standard output is the program's), in a log otherwise,
# shown when the step fails.
_etape_programme() {
    local journal="$CONSTRUCTION_PROGRAMME/construction.log"
    if [ -t 2 ]; then
        "$@" >&2 && return 0
    else
        "$@" >"$journal" 2>&1 && return 0
        tail -n 40 "$journal" >&2
    fi
    echo "Building fourmiliere failed in $CONSTRUCTION_PROGRAMME/ (run.sh)" >&2
    return 1
}

construire_programme() {
    local b="$CONSTRUCTION_PROGRAMME"
    local marque="$b/.construit" etat
    etat="$(_etat_programme)"
    if [ -x "$b/fourmiliere" ] && [ -f "$marque" ] && [ "$(cat "$marque")" = "$etat" ] &&
        ! _source_changee "$marque"; then
        return 0
    fi
    mkdir -p "$b"
    # Dated before the build, so that a file changed while it runs is seen
    # next time.
    printf '%s\n' "$etat" >"$b/.commence"
    if [ ! -f "$b/CMakeCache.txt" ] || [ "$(head -n 1 "$marque" 2>/dev/null)" != "$(head -n 1 <<<"$etat")" ]; then
        installer_paquets "${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_PYTHON[@]}"
        [ -t 2 ] && [ ! -x "$b/fourmiliere" ] &&
            echo "Building fourmiliere in $b/ (the first time takes about half a minute)" >&2
        _etape_programme cmake -S "$RACINE" -B "$b" "${OPTIONS_PROGRAMME[@]}" || return 1
    fi
    _etape_programme cmake --build "$b" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" || return 1
    mv "$b/.commence" "$marque"
}
