#!/usr/bin/env python3
"""Makes docs/panneau.png: the window with its panel, the ants coloured by
state and one ant followed, from the program itself on a virtual X display.

    python3 scripts/capture_panneau.py build/fourmiliere docs/panneau.png
"""

import os
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fenetre"))
from ecran_x import PALETTE, EcranX, attendre  # noqa: E402

FOURMIS, GRAINE, CYCLES = 200, 7, 1800


def ecrire_png(chemin, image):
    """An 8-bit palette PNG of the colour codes, written beside and renamed."""
    def morceau(genre, corps):
        return (len(corps).to_bytes(4, "big") + genre + corps
                + zlib.crc32(genre + corps).to_bytes(4, "big"))
    brut = b"".join(b"\0" + image.codes[y * image.largeur:(y + 1) * image.largeur]
                    for y in range(image.hauteur))
    palette = b"".join(rgb.to_bytes(3, "big") for rgb in PALETTE)
    donnees = (b"\x89PNG\r\n\x1a\n"
               + morceau(b"IHDR", image.largeur.to_bytes(4, "big") + image.hauteur.to_bytes(4, "big")
                         + bytes([8, 3, 0, 0, 0]))
               + morceau(b"PLTE", palette) + morceau(b"IDAT", zlib.compress(brut, 9)) + morceau(b"IEND", b""))
    provisoire = chemin + ".part"
    with open(provisoire, "wb") as f:
        f.write(donnees)
    os.replace(provisoire, chemin)


def main():
    exe, sortie = sys.argv[1], sys.argv[2]
    x = EcranX()
    dossier = tempfile.mkdtemp(prefix="fourmiliere-capture-")
    dump = os.path.join(dossier, "fourmis.tsv")
    programme = None
    try:
        programme = subprocess.Popen(
            [exe, "--seed", str(GRAINE), "--scale", "1", "--panel", "--cycles", str(CYCLES), "--speed", "0",
             "--dump", dump], env=x.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        w = x.fenetre()
        x.taper(w, str(FOURMIS))
        x.touches("Return")
        attendre(lambda: " - ended: " in x.titre(w), "the end of the run", delai=120)
        # The ant to follow: the first out and remembering food, alone
        # within two pixels so that the click finds it.
        with open(dump) as f:
            lignes = [list(map(int, l.split("\t"))) for l in f.read().splitlines()[1:]]
        def seule(a):
            return all(b is a or abs(b[1] - a[1]) > 2 or abs(b[2] - a[2]) > 2 for b in lignes)
        choisie = next(a for a in lignes if a[6] > 0 and a[3] > 1 and seule(a))
        x.touches("F3")
        x.outil("mousemove", "--window", str(w), str(choisie[1]), str(choisie[2]))
        x.outil("click", "1")
        def suivie():
            # The ring drawn round the ant.
            im = x.image(w)
            return im is not None and im.px(choisie[1] + 4, choisie[2]) == 14 and im
        attendre(suivie, "the followed ant's ring")
        ecrire_png(sortie, x.image(w))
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
    main()
