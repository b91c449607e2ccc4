# A step of a build (CMake, the compiler), sourced by scripts/programme.sh and
# web.sh. On a terminal its output goes to standard error (the standard output
# is the program's). Otherwise it goes into a log, and standard error gets one
# line at each tenth of the build done, so that whoever started it from a
# launcher, a pipe or a script sees it go on; the log's end is shown when the
# step fails.
#   etape_construction LOG WHAT COMMAND...     WHAT names it in its lines

# Reads a build's output: into the log, and its progress ("[ 42%]") said
# once a tenth.
_suivre_construction() {
    local journal=$1 quoi=$2 ligne dit=-1 p
    while IFS= read -r ligne; do
        printf '%s\n' "$ligne" >>"$journal"
        if [[ $ligne =~ ^\[\ *([0-9]+)%\] ]]; then
            p=${BASH_REMATCH[1]}
            if [ $((p / 10)) -gt "$dit" ]; then
                dit=$((p / 10))
                echo "$quoi: $((dit * 10)) %" >&2
            fi
        fi
    done
}

etape_construction() {
    local journal=$1 quoi=$2 statuts
    shift 2
    if [ -t 2 ]; then
        "$@" >&2 && return 0
        echo "$quoi failed" >&2
        return 1
    fi
    "$@" 2>&1 | _suivre_construction "$journal" "$quoi"
    statuts=("${PIPESTATUS[@]}")
    [ "${statuts[0]}" -eq 0 ] && return 0
    tail -n 40 "$journal" >&2
    echo "$quoi failed (its log: $journal)" >&2
    return 1
}
