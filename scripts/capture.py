#!/usr/bin/env python3
"""Pictures of the window for README, from the program itself on a virtual
X display (scripts/docs.sh makes them all):

    python3 scripts/capture.py fenetre PROGRAM docs/fenetre.png
        the window at the end of a run: 200 ants, seed 7, cycle 3152
    python3 scripts/capture.py panneau PROGRAM docs/panneau.png
        the window with its panel, the ants coloured by state and one ant
        followed: 200 ants, seed 7, cycle 1800

The window is shown at scale 1, the picture is its inside, colour codes
written as an 8-bit palette PNG: the same bytes every time.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fenetre"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ecran_x import EcranX, attendre  # noqa: E402
from images import ecrire_png  # noqa: E402

FOURMIS, GRAINE = 200, 7
CYCLES = {"fenetre": 3152, "panneau": 1800}


def suivre_une_fourmi(x, w, dump):
    """F3, then a click on the first ant out and remembering food, alone within
    two pixels so that the click finds it; back once its ring is drawn."""
    with open(dump) as f:
        lignes = [list(map(int, l.split("\t"))) for l in f.read().splitlines()[1:]]

    def seule(a):
        return all(b is a or abs(b[1] - a[1]) > 2 or abs(b[2] - a[2]) > 2 for b in lignes)
    choisie = next(a for a in lignes if a[6] > 0 and a[3] > 1 and seule(a))
    x.touches("F3")
    x.outil("mousemove", "--window", str(w), str(choisie[1]), str(choisie[2]))
    x.outil("click", "1")

    def suivie():
        im = x.image(w)
        return im is not None and im.px(choisie[1] + 4, choisie[2]) == 14 and im
    attendre(suivie, "the followed ant's ring")


def main():
    quoi, exe, sortie = sys.argv[1:4]
    x = EcranX()
    dossier = tempfile.mkdtemp(prefix="fourmiliere-capture-")
    dump = os.path.join(dossier, "fourmis.tsv")
    programme = None
    try:
        options = ["--panel"] if quoi == "panneau" else []
        programme = subprocess.Popen(
            [exe, "--seed", str(GRAINE), "--scale", "1", "--cycles", str(CYCLES[quoi]), "--speed", "0",
             "--dump", dump] + options, env=x.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        w = x.fenetre()
        x.taper(w, str(FOURMIS))
        x.touches("Return")
        attendre(lambda: " - ended: " in x.titre(w), "the end of the run", delai=120)
        if quoi == "panneau":
            suivre_une_fourmi(x, w, dump)
        image = attendre(lambda: x.image(w), "the window's picture")
        ecrire_png(sortie, image.largeur, image.hauteur, image.codes)
        x.touches("q")
        programme.wait(20)
    finally:
        if programme is not None and programme.poll() is None:
            programme.kill()
            programme.wait()
        x.fermer()
        for nom in os.listdir(dossier):
            os.remove(os.path.join(dossier, nom))
        os.rmdir(dossier)


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in CYCLES:
        sys.exit(__doc__)
    main()
