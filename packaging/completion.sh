#!/bin/sh
# Writes the bash completion of fourmiliere on the standard output: its
# options and those of `experiment`, read from the program's own --help, with
# the kind of value each takes (a file, a folder, something else).
#   packaging/completion.sh PROGRAM
# Run at build time (packaging/installation.cmake) with the program just built.
set -eu
programme=$1

# "name kind" for each option of a help text: an entry indented by two blanks
# whose name begins with "--", the word after it (FILE, DIR, N...) if any.
options() {
    "$programme" "$@" --help | awk '/^  --/ { print $1, (substr($0, 3) ~ /^[^ ]+ [A-Z]/ ? $2 : "-") }'
}
liste() {
    printf '%s\n' "$1" | awk -v genre="$2" '
        genre == "" || (genre == "valeur" ? $2 != "-" && $2 != "FILE" && $2 != "DIR" : $2 == genre) { printf "%s%s", s, $1; s = " " }'
}

principales=$(options)
experience=$(options experiment)

cat <<EOF
# bash completion for fourmiliere: its options, and those of its subcommand
# experiment. Written at build time from the program's --help.

_fourmiliere() {
    local cur=\${COMP_WORDS[COMP_CWORD]} prev=
    [ "\$COMP_CWORD" -gt 0 ] && prev=\${COMP_WORDS[COMP_CWORD - 1]}
    local options fichiers dossiers valeurs
    if [ "\$COMP_CWORD" -gt 1 ] && [ "\${COMP_WORDS[1]}" = experiment ]; then
        options="$(liste "$experience" "")"
        fichiers=" $(liste "$experience" FILE) "
        dossiers=" $(liste "$experience" DIR) "
        valeurs=" $(liste "$experience" valeur) "
    else
        options="$(liste "$principales" "")"
        fichiers=" $(liste "$principales" FILE) "
        dossiers=" $(liste "$principales" DIR) "
        valeurs=" $(liste "$principales" valeur) "
    fi
    COMPREPLY=()
    case "\$fichiers" in *" \$prev "*)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "\$cur")
        return 0 ;;
    esac
    case "\$dossiers" in *" \$prev "*)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "\$cur")
        return 0 ;;
    esac
    # A number, a list, a key script: nothing to offer.
    case "\$valeurs" in *" \$prev "*) return 0 ;; esac
    if [[ \$cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "\$options" -- "\$cur")
    elif [ "\$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W "experiment \$options" -- "\$cur")
    elif [ "\${COMP_WORDS[1]}" = experiment ]; then
        # The tables that --merge reads.
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "\$cur")
    fi
    return 0
}
complete -F _fourmiliere fourmiliere
EOF
