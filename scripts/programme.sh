# Builds the program people run (no tests, no benchmark) in build-run/ of the
# clone, installing the Debian packages it needs; sourced by run.sh and
# scripts/docs.sh, after scripts/paquets.sh, with RACINE the clone's folder.
#
# ./test.sh builds in build/ with other options: the two never rebuild each
# other's tree. When nothing changed since the last build (no file of the
# clone newer than it, the same commit, the same options and packages), not
# even CMake is started, so that a repeated ./run.sh starts at once. Off a
# terminal, a build says what it does and how far it is (scripts/construction.sh).

. "$RACINE/scripts/construction.sh"

CONSTRUCTION_PROGRAMME="$RACINE/build-run"
OPTIONS_PROGRAMME=(-DCMAKE_BUILD_TYPE=Release -DFOURMILIERE_TESTS=OFF -DFOURMILIERE_BENCH=OFF)

# What the last build was made from: the options and packages, the commit
# that --version prints.
_etat_programme() {
    printf '%s\n' "${OPTIONS_PROGRAMME[*]} ${PAQUETS_CONSTRUCTION[*]}"
    git -C "$RACINE" rev-parse -q HEAD 2>/dev/null || echo "no commit"
}

# A source of the clone changed after the build whose state is in `marque`:
# a file or folder newer than it, or an entry of the clone's top folder come or
# gone since, that git does not ignore. What the recipes and the cluster's
# jobs write (scratch/, slurm-*.out, ...) is ignored, so that a run that
# wrote there, or `mkdir -p scratch`, leaves the next start at once.
_source_changee() {
    local marque=$1 sommet="$CONSTRUCTION_PROGRAMME/.sommet" nouveaux
    nouveaux=$(find "$RACINE" -mindepth 1 \( -path "$RACINE/build*" -o -path "$RACINE/.git" -o -path "$RACINE/scratch" \) \
        -prune -o -newer "$marque" -print)
    if [ "$RACINE" -nt "$marque" ]; then
        [ -f "$sommet" ] || return 0
        nouveaux+=$'\n'$(_sommet | comm -3 - "$sommet" | tr -d '\t' | sed "s|^|$RACINE/|")
    fi
    nouveaux=$(sed '/^$/d' <<<"$nouveaux")
    [ -n "$nouveaux" ] || return 1
    git -C "$RACINE" rev-parse -q --is-inside-work-tree >/dev/null 2>&1 || return 0
    # check-ignore names the ignored ones (a tracked file never is).
    [ "$(sed "s|^$RACINE/||" <<<"$nouveaux" | git -C "$RACINE" check-ignore --stdin | wc -l)" -lt \
        "$(wc -l <<<"$nouveaux")" ]
}

# The entries of the clone's top folder, in one order.
_sommet() {
    ls -A "$RACINE" | LC_ALL=C sort
}

construire_programme() {
    local b="$CONSTRUCTION_PROGRAMME"
    local marque="$b/.construit" etat journal="$CONSTRUCTION_PROGRAMME/construction.log"
    etat="$(_etat_programme)"
    if [ -x "$b/fourmiliere" ] && [ -f "$marque" ] && [ "$(cat "$marque")" = "$etat" ] &&
        ! _source_changee "$marque"; then
        return 0
    fi
    mkdir -p "$b"
    # Dated before the build, so that a file changed while it runs is seen
    # next time.
    printf '%s\n' "$etat" >"$b/.commence"
    _sommet >"$b/.sommet.commence"
    : >"$journal"
    if [ ! -x "$b/fourmiliere" ]; then
        echo "Building fourmiliere in $b/ (the first time takes about half a minute)" >&2
    elif [ ! -t 2 ]; then
        echo "Building fourmiliere again in $b/: its sources changed" >&2
    fi
    if [ ! -f "$b/CMakeCache.txt" ] || [ "$(head -n 1 "$marque" 2>/dev/null)" != "$(head -n 1 <<<"$etat")" ]; then
        installer_paquets "${PAQUETS_CONSTRUCTION[@]}"
        etape_construction "$journal" "Configuring fourmiliere" \
            cmake -S "$RACINE" -B "$b" "${OPTIONS_PROGRAMME[@]}" || return 1
    fi
    etape_construction "$journal" "Building fourmiliere" \
        cmake --build "$b" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" || return 1
    # Another start that built at the same time may have put them in place.
    mv "$b/.sommet.commence" "$b/.sommet" 2>/dev/null || [ -f "$b/.sommet" ]
    mv "$b/.commence" "$marque" 2>/dev/null || [ -f "$marque" ]
}
