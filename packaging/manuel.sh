#!/bin/sh
# Writes the manual page fourmiliere(1) on the standard output, its options,
# keys and exit statuses read from the program's own --help and
# `experiment --help`, so that the page says what the program does.
#   packaging/manuel.sh PROGRAM VERSION
# Run at build time (packaging/installation.cmake) with the program just built.
set -eu
programme=$1
version=$2
aide=$("$programme" --help)
aide_experience=$("$programme" experiment --help)

# The help's layout, as program/options.cpp writes it: a group's name alone on
# its line, ending in ':' (the keys' lists without it); an entry indented by two
# blanks, its name separated from its description by two blanks at least, the
# description going on in lines indented by twenty. Each becomes a .SS and a .TP.
# The first lines (usage, description) are the caller's; a paragraph that does
# not begin with two blanks ends the lists: its lines are kept in `fin`, as
# text, when it is the exit status (the experiments' summary is left out, the
# page has a section of its own for them).
en_roff() {
    awk -v quoi="$1" '
    function echapper(t) {
        gsub(/\\/, "\\e", t)
        gsub(/-/, "\\-", t)
        return t
    }
    # "--seed N": the name bold, its argument italic; a key bold.
    function nom(t,    i, mots, n, r) {
        n = split(t, mots, " ")
        r = ""
        for (i = 1; i <= n; i++) {
            if (quoi == "options" && i > 1) r = r " \\fI" echapper(mots[i]) "\\fR"
            else r = r (i > 1 ? " " : "") "\\fB" echapper(mots[i]) "\\fR"
        }
        return r
    }
    function ligne(t) {
        if (t ~ /^[.'\'']/) t = "\\&" t
        print t
    }
    function finir_entree() {
        if (entree != "") { print ".TP"; ligne(entree); ligne(echapper(desc)) }
        entree = ""; desc = ""
    }
    !debut { debut = /^$/; next }
    /^$/ { finir_entree(); next }
    /^Exit status:/ { finir_entree(); fin = 1 }
    fin { ligne(echapper($0)); next }
    /^Experiments:/ { finir_entree(); sauter = 1; next }
    sauter && /^  / { next }
    { sauter = 0 }
    /^[^ ]/ {
        finir_entree()
        titre = $0
        sub(/:$/, "", titre)
        if (quoi == "options" && titre ~ /^Keys /) { quoi = "touches"; print ".SH KEYS" }
        if (titre != "") print ".SS " echapper(titre)
        next
    }
    /^                    / { t = $0; sub(/^ +/, "", t); desc = desc " " t; next }
    /^  [^ ]/ {
        finir_entree()
        t = substr($0, 3)
        i = match(t, /  +/)
        if (i == 0) { entree = nom(t); desc = ""; next }
        entree = nom(substr(t, 1, i - 1))
        desc = substr(t, i + RLENGTH)
        next
    }
    END { finir_entree() }
    '
}

# A help text past its usage and description: its options and keys (`quoi`
# options), or its exit status (`fin`).
partie() {
    case $2 in
        fin) printf '%s\n' "$1" | sed -n '/^Exit status:/,$p' | sed 's/^Exit status: //; s/\\/\\e/g; s/-/\\-/g' ;;
        *) printf '%s\n' "$1" | sed '/^Exit status:/,$d' | en_roff "$2" ;;
    esac
}

description=$(printf '%s\n' "$aide" | sed -n 2p | sed 's/^ *//')
description_experience=$(printf '%s\n' "$aide_experience" | sed -n '2,/^$/p' | sed '/^$/d; s/^ *//')

cat <<EOF
.TH FOURMILIERE 1 "" "fourmiliere $version" "User Commands"
.SH NAME
fourmiliere \\- an ant colony foraging around its nest, on a 640 \\(mu 480, 16\\-colour screen
.SH SYNOPSIS
.B fourmiliere
.RI [ options ]
.br
.B fourmiliere experiment
.RI [ options "] [" FILE " ...]"
.SH DESCRIPTION
The ants leave the nest in the middle of the screen, each toward a place of its
own; they smell the food, remember the richest place they have found and are
pulled toward it, and back home the longer they stay out. They follow the
walls, wander at random when they have been out far too long, and when two ants
touch, the one with the weaker memory takes the stronger one's.
.PP
The screen is the world: an ant knows only the colours of the pixels around
it. A run is a pure function of its seed, its number of ants and the keys the
colony read: the same on every machine, pixel for pixel.
.PP
$description
.SH OPTIONS
EOF
partie "$aide" options
cat <<EOF
.SH EXPERIMENTS
.B fourmiliere experiment
.RI [ options "] [" FILE " ...]"
.PP
$description_experience
EOF
partie "$aide_experience" options
cat <<EOF
.SH EXAMPLES
A headless run of 25 ants for 3000 cycles, the ants' table on the standard
output and the picture in a file:
.PP
.nf
.RS
echo 25 | fourmiliere \\-\\-headless \\-\\-seed 7 \\-\\-cycles 3000 \\-\\-snapshot world.png \\-\\-dump \\-
.RE
.fi
.PP
A session kept, then watched again, then made into a movie:
.PP
.nf
.RS
fourmiliere \\-\\-record session.rep
fourmiliere \\-\\-replay session.rep
fourmiliere \\-\\-headless \\-\\-replay session.rep \\-\\-movie session.gif
.RE
.fi
.PP
A sweep of 5 numbers of ants and 20 seeds, its table and its picture:
.PP
.nf
.RS
fourmiliere experiment \\-\\-ants 25,100,250\\-999:250 \\-\\-seeds 1\\-20 \\-\\-cycles 20000 \\e
    \\-\\-out sweep.csv \\-\\-plot sweep.png
.RE
.fi
.SH EXIT STATUS
.B fourmiliere:
EOF
partie "$aide" fin
printf '.PP\n.B fourmiliere experiment:\n'
partie "$aide_experience" fin
cat <<EOF
.SH FILES
The program reads no file but those named on its command line. Its README and
the pages of its documentation, among them the recipes that spread a sweep over
GNU parallel and Slurm
.RI ( docs/cluster.md ),
are installed in
.I share/doc/fourmiliere/
under the installation's prefix
.RI ( /usr/share/doc/fourmiliere/
from the Debian package).
.SH SEE ALSO
.BR gnuplot (1),
.BR parallel (1),
.BR sbatch (1)
EOF
