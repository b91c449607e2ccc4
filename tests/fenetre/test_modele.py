#!/usr/bin/env python3
"""Another model in the window: the parameters set and the user's world are
named in the title and kept by each run of the window, and the runs are
those of headless runs of the same model.

    FOURMILIERE_EXE=build/fourmiliere python3 test_modele.py -v [Group]
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ecran_x import DELAI  # noqa: E402
from test_fenetre import EXE, Fenetre, lire_png  # noqa: E402

MONDES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "worlds")


class Modele(Fenetre):
    """The title names the model; a new run in the window keeps it."""

    def headless(self, n, *options):
        png = self.chemin("ref-%d.png" % n)
        r = subprocess.run([EXE, "--headless", *options, "--snapshot", png], input=b"%d\n" % n,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=DELAI)
        self.assertEqual(r.returncode, 0, r.stderr)
        return lire_png(png)

    def test_the_title_names_the_model_and_each_run_keeps_it(self):
        png = self.chemin("x.png")
        monde = os.path.join(MONDES, "patches.png")
        modele = ["--set", "exchange=off", "--set", "rest=10", "--world", monde]
        self.lancer("--seed", "7", "--scale", "1", "--cycles", "150", "--speed", "0", "--snapshot", png, *modele)
        self.entrer_nombre("25")
        self.attendre_titre(r"^fourmiliere - 25 ants - seed 7 - rest=10 exchange=off - world patches\.png - "
                            r"cycle 150 - .* - ended: ")
        self.assertEqual(lire_png(png), self.headless(25, "--seed", "7", "--cycles", "150", *modele))
        # s: the same seed and the same model, another number.
        self.x.taper(self.w, "s")
        self.attendre_titre(r"^fourmiliere - number of ants\?$")
        self.entrer_nombre("40")
        self.attendre_titre(r"^fourmiliere - 40 ants - seed 7 - rest=10 exchange=off - world patches\.png - "
                            r"cycle 150 - .* - ended: ")
        self.assertEqual(lire_png(png), self.headless(40, "--seed", "7", "--cycles", "150", *modele))
        self.x.touches("q")
        self.verifier_statut(0)


if __name__ == "__main__":
    unittest.main()
