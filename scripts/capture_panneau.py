#!/usr/bin/env python3
"""Makes the pictures of the window in README, from the program itself on a
virtual X display: docs/fenetre.png, the world at scale 2 with its status
line, the heat map and the lines to the destinations; docs/panneau.png, the
window with its panel, the ants coloured by state and one ant followed.

    python3 scripts/capture_panneau.py build/fourmiliere docs
"""

import os
import re
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fenetre"))
from ecran_x import PALETTE, EcranX, attendre  # noqa: E402
from test_fenetre import ligne_etat  # noqa: E402

FOURMIS, GRAINE = 200, 7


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


def lancer(x, exe, *args):
    programme = subprocess.Popen([exe, "--seed", str(GRAINE), *args], env=x.env, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL)
    w = x.fenetre()
    x.taper(w, str(FOURMIS))
    x.touches("Return")
    return programme, w


def cycle(x, w):
    m = re.search(r" - cycle (\d+) - ", x.titre(w))
    return int(m.group(1)) if m else 0


def fenetre(exe, sortie):
    """The window at scale 2, paused near cycle 3000 at the default pace, with
    the heat map of the last 1000 cycles and the lines to the destinations."""
    x = EcranX()
    programme = None
    try:
        programme, w = lancer(x, exe, "--scale", "2")
        attendre(lambda: cycle(x, w) >= 2000, "cycle 2000", delai=120)
        x.touches("ctrl+h", "ctrl+d")
        attendre(lambda: cycle(x, w) >= 3000, "cycle 3000", delai=120)
        x.touches("F5")
        attendre(lambda: x.titre(w).endswith(" - paused"), "the pause")
        # The message of the last key gone from the status line.
        attendre(lambda: "Ctrl+D" not in " ".join(ligne_etat(x.image(w), e=2).split()), "the status line", delai=10)
        ecrire_png(sortie, x.image(w))
        print("%s: cycle %d" % (sortie, cycle(x, w)))
    finally:
        if programme is not None:
            programme.kill()
            programme.wait()
        x.fermer()


def panneau(exe, sortie):
    """The window with its panel at cycle 1800 exactly (the timeline), the
    ants coloured by state and one that remembers food followed."""
    x = EcranX()
    programme = None
    try:
        programme, w = lancer(x, exe, "--scale", "1", "--panel", "--speed", "0")
        attendre(lambda: cycle(x, w) >= 1900, "cycle 1900", delai=120)
        x.touches("ctrl+g")
        x.taper(w, "1800")
        x.touches("Return", "F3")
        attendre(lambda: x.titre(w).endswith(" - paused") and cycle(x, w) == 1800, "cycle 1800")
        im = x.image(w)
        # An ant remembering food (light green), alone within six pixels.
        def seule(p):
            return all(im.px(p[0] + dx, p[1] + dy) == 0 for dx in range(-6, 7) for dy in range(-6, 7)
                       if (dx, dy) != (0, 0) and im.px(p[0] + dx, p[1] + dy) in (9, 10, 11, 13, 15))
        choisie = next(p for p in ((x_, y_) for y_ in range(20, 440) for x_ in range(20, 620))
                       if im.px(*p) == 10 and seule(p))
        x.outil("mousemove", "--window", str(w), str(choisie[0]), str(choisie[1]))
        x.outil("click", "1")
        attendre(lambda: x.image(w).px(choisie[0] + 4, choisie[1]) == 14, "the followed ant's ring")
        ecrire_png(sortie, x.image(w))
    finally:
        if programme is not None:
            programme.kill()
            programme.wait()
        x.fermer()


def main():
    exe, docs = sys.argv[1], sys.argv[2]
    fenetre(exe, os.path.join(docs, "fenetre.png"))
    panneau(exe, os.path.join(docs, "panneau.png"))


if __name__ == "__main__":
    main()
