"""What the manual page and the bash completion must hold, as the program's
own help says it: shared by test_ligne_commande.py (the files of the build
tree) and tests/installation/ (the files installed and packaged)."""

import os
import re
import shutil
import subprocess
import tempfile

# The subcommands, as a user types them.
SOUS_COMMANDES = ("experiment", "summary", "compare", "parameters")
# The sections of the page.
SECTIONS = ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "SUBCOMMANDS", "PARAMETERS", "EXAMPLES",
            "EXIT STATUS", "FILES", "SEE ALSO")


def aide(programme, *sous):
    r = subprocess.run([programme, *sous, "--help"], capture_output=True, text=True, timeout=60)
    assert r.returncode == 0, (sous, r.stderr)
    return r.stdout


def options_aide(programme, *sous):
    """The options of a help text, from its entries."""
    return re.findall(r"^  (--[a-z-]+)", aide(programme, *sous), re.M)


def parametres(programme):
    """The parameters' names, from `fourmiliere parameters`."""
    r = subprocess.run([programme, "parameters"], capture_output=True, text=True, timeout=60)
    lignes = r.stdout.split("\n\n", 1)[1].splitlines()
    assert lignes[0].startswith("name"), lignes[0]
    noms = []
    for ligne in lignes[1:]:
        if not ligne.strip():
            break
        noms.append(ligne.split()[0])
    return noms


def completer(script, mots, dossier):
    """What the completion offers for the command line `fourmiliere MOTS`,
    the cursor at the end of the last word, in a plain bash in `dossier`."""
    ligne = " ".join("'%s'" % m for m in ["fourmiliere"] + mots)
    r = subprocess.run(["bash", "--norc", "--noprofile", "-c",
                        '. "$1" && complete -p fourmiliere && COMP_WORDS=(%s) && COMP_CWORD=%d && '
                        '_fourmiliere && printf "%%s\\n" "${COMPREPLY[@]}"' % (ligne, len(mots)),
                        "bash", script], cwd=dossier, capture_output=True, text=True, timeout=60)
    assert r.returncode == 0, r.stderr
    lignes = r.stdout.splitlines()
    assert lignes[0] == "complete -F _fourmiliere fourmiliere", lignes[0]
    return sorted(l for l in lignes[1:] if l)


def cas_completion(programme):
    """The cases: (words, what is offered)."""
    noms = parametres(programme)
    return [
        (["--sn"], ["--snapshot"]),
        (["--he"], ["--headless", "--help"]),
        (["ex"], ["experiment"]),
        (["su"], ["summary"]),
        (["pa"], ["parameters"]),
        ([""], sorted(list(SOUS_COMMANDES) + options_aide(programme))),
        (["experiment", "--sh"], ["--shard"]),
        (["experiment", "--st"], ["--stats-dir", "--stats-every"]),
        (["--snapshot", "mo"], ["monde.png"]),
        (["--replay", "s"], ["session.rep"]),
        (["experiment", "--snapshots", "t"], ["tables"]),
        (["experiment", "--merge", "se"], ["session.rep"]),
        (["summary", "se"], ["session.rep"]),
        (["summary", "--out", "mo"], ["monde.png"]),
        (["compare", "--b"], ["--by"]),
        (["--seed", ""], []),
        (["experiment", "--ants", ""], []),
        # The run's options are not the sweep's, nor the summary's.
        (["experiment", "--headless"], []),
        (["summary", "--headless"], []),
        (["parameters", "mo"], []),
        # The parameters' names after --set, the values of a switch after them.
        (["--set", ""], sorted(n + "=" for n in noms)),
        (["--set", "ex"], ["exchange=", "exchange_loss="]),
        (["experiment", "--set", "re"], ["rest="]),
        (["--set", "exchange=o"], ["exchange=off", "exchange=on"]),
        (["--set", "rest="], []),
        # As bash cuts the word at = by default.
        (["--set", "exchange", "=", "o"], ["off", "on"]),
        (["--seed", "7", "--set", "smell_"], ["smell_until="]),
    ] + [([sous, "--"], sorted(options_aide(programme, sous))) for sous in SOUS_COMMANDES] + [
        (["--"], sorted(options_aide(programme)))]


def verifier_completion(test, script, programme):
    """The script loads in a plain bash and completes the table of cases."""
    dossier = tempfile.mkdtemp(prefix="fourmiliere-completion-")
    try:
        os.makedirs(os.path.join(dossier, "tables"))
        for nom in ("monde.png", "session.rep"):
            open(os.path.join(dossier, nom), "w").close()
        for mots, attendu in cas_completion(programme):
            with test.subTest(mots=mots):
                test.assertEqual(completer(script, mots, dossier), attendu)
    finally:
        shutil.rmtree(dossier)


def verifier_texte_manuel(test, texte, programme):
    """The page as man renders it (MANWIDTH 200, no bold) says every option
    of every help, every subcommand and every parameter."""
    for section in SECTIONS:
        test.assertRegex(texte, r"(?m)^%s$" % section)
    for sous in ("",) + SOUS_COMMANDES:
        options = options_aide(programme, *([sous] if sous else []))
        test.assertTrue(options, sous)
        for option in options:
            with test.subTest(sous=sous, option=option):
                test.assertRegex(texte, r"(?m)^ +%s\b" % re.escape(option))
        if sous:
            test.assertRegex(texte, r"(?m)^ +fourmiliere %s \[options\]" % sous)
    for nom in parametres(programme):
        test.assertRegex(texte, r"(?m)^ +%s \(default " % re.escape(nom))
