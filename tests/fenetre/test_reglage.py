#!/usr/bin/env python3
"""Setup, then go, and the model panel in the real window of a virtual X
display: started with --ants and --paused, the start world held, the panel
(F10) read back from its glyphs, its values changed with the keys and with
the mouse, the run recorded and replayed headless byte for byte.

    FOURMILIERE_EXE=build/fourmiliere python3 test_reglage.py -v [Group]
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ecran_x import DELAI, attendre  # noqa: E402
from test_fenetre import EXE, Y_BANDE, Fenetre, ligne_etat, lire_png, lire_texte  # noqa: E402
from test_panneau import lire_panneau  # noqa: E402

# The model panel's rows: the ants, the seed, then the parameters in the
# table's order (rest is the first), from text row 2.
LIGNE_FOURMIS, LIGNE_REST = 2, 4


class Reglage(Fenetre):
    """--ants, --paused, F10 and its keys and mouse, the record replayed."""

    def panneau(self):
        return lire_panneau(self.image())

    def test_paused_at_the_start_the_panel_steers_and_the_record_replays_headless(self):
        # In a folder of its own: the captures go to the current folder.
        cwd = os.getcwd()
        os.chdir(self.dossier)
        try:
            self.lancer("--ants", "25", "--seed", "7", "--scale", "1", "--panel", "--paused", "--speed", "0",
                        "--cycles", "80", "--record", self.chemin("s.rep"), "--dump", self.chemin("s.tsv"),
                        "--start-snapshot", self.chemin("depart.png"))
        finally:
            os.chdir(cwd)
        # The number was typed for the user; the run holds before its first cycle.
        self.attendre_titre(r"25 ants - seed 7 - cycle 0 .*paused")
        # Said for a few seconds when the hold begins: looked for at once.
        attendre(lambda: "F5 goes" in ligne_etat(self.image()), "the start's keys said")
        attendre(lambda: os.path.exists(self.chemin("depart.png")), "the start snapshot")
        # Above the status line, the window shows the start world as it is.
        depart = lire_png(self.chemin("depart.png")).codes[:Y_BANDE * 640]
        attendre(lambda: bytes(b for y in range(Y_BANDE) for b in self.image().codes[y * 1024:y * 1024 + 640])
                 == depart, "the start world shown")

        # F10: the model, every parameter with its value.
        self.x.touches("F10")
        attendre(lambda: self.panneau()[0].startswith("MODEL"), "the model panel")
        texte = self.panneau()
        self.assertRegex(texte[LIGNE_FOURMIS], r"ants .* 25$")
        self.assertRegex(texte[LIGNE_REST], r"rest .* 30$")
        self.assertIn("crumbs", "\n".join(texte))
        # The keyboard alone: the ants of the next run typed, said so.
        self.x.touches("2", "0", "Return")
        attendre(lambda: "ants=20 at the next run" in ligne_etat(self.image()), "the next run's ants said")
        attendre(lambda: self.panneau()[LIGNE_FOURMIS].endswith("20 next"), "the next run's ants shown")
        # The mouse alone: the + of the seed's row.
        self.x.outil("mousemove", "--window", str(self.w), str(640 + 8 + 34 * 8 + 3), str(3 * 16 + 8))
        self.x.outil("click", "1")
        attendre(lambda: "seed=8 at the next run" in ligne_etat(self.image()), "the seed stepped by the mouse")
        # A parameter with the keys alone: rest, one step up, at the end of
        # the cycle going on (the start world's, cycle 0).
        self.x.touches("Down", "Right")
        attendre(lambda: "rest=31 at the end of cycle 0" in ligne_etat(self.image()), "rest changed by a key")
        # A switch with the mouse alone: exchange, off.
        self.x.outil("mousemove", "--window", str(self.w), str(640 + 8 + 16 * 8 + 3), str(7 * 16 + 8))
        self.x.outil("click", "1")
        attendre(lambda: "exchange=off at the end of cycle 0" in ligne_etat(self.image()), "exchange off by the mouse")
        # The brush (food), then a stroke dragged over the world.
        self.x.outil("mousemove", "--window", str(self.w), str(640 + 8 + 19 * 8 + 3), str(18 * 16 + 8))
        self.x.outil("click", "1")
        attendre(lambda: "brush: food" in ligne_etat(self.image()), "the brush chosen")
        self.x.outil("mousemove", "--window", str(self.w), "300", "300")
        self.x.outil("mousedown", "1")
        for x in range(304, 344, 4):
            self.x.outil("mousemove", "--window", str(self.w), str(x), "300")
        self.x.outil("mouseup", "1")
        # Keys with a character are the colony's again once F10 gives them back.
        self.x.touches("F10")
        attendre(lambda: not self.panneau()[0].startswith("MODEL"), "the figures again")

        # A key for the colony typed during the pause waits, said so; Delete drops it.
        self.x.touches("x")
        attendre(lambda: "paused, 1 key waiting" in ligne_etat(self.image()), "the key waiting")
        self.x.touches("Delete")
        attendre(lambda: "key waiting" not in ligne_etat(self.image()), "the key dropped")

        # Go: the run ends at its last cycle, its record replays headless the same.
        self.x.touches("F5")
        self.attendre_titre(r" - ended: ")
        # What the window shows, as a picture beside the world's: without the
        # status line and the end's box (F4), the window pixel for pixel.
        self.x.touches("F4")
        attendre(lambda: not ligne_etat(self.image()).startswith("ended"), "the status line hidden")
        self.x.touches("ctrl+shift+s")
        vue = self.chemin("fourmiliere-s7-a25-c80-view.png")
        attendre(lambda: os.path.exists(vue), "the view captured")
        attendre(lambda: lire_png(vue) == self.image(), "the view's picture the window's")
        self.x.touches("q")
        self.verifier_statut(0)
        r = subprocess.run([EXE, "--headless", "--replay", self.chemin("s.rep"), "--dump", "-"],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=DELAI)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout, self.lu("s.tsv"))
        # The record holds the changes and the paints where they acted.
        lignes = self.lu("s.rep").decode().splitlines()
        self.assertIn("change 0 rest 31", lignes)
        self.assertIn("change 0 exchange off", lignes)
        peintures = [l.split() for l in lignes if l.startswith("paint 0 ")]
        self.assertGreaterEqual(len(peintures), 2, lignes)
        self.assertTrue(all(p[4:] == ["3", "3", "6"] for p in peintures), peintures)
        self.assertEqual(peintures[0][2:4], ["299", "299"])

    def test_the_number_screen_has_a_line_of_english_under_it(self):
        self.lancer("--seed", "7", "--scale", "1")
        attendu = "type the number of ants, 1 to 999, then Enter"
        x = (80 - len(attendu)) // 2 * 8
        attendre(lambda: lire_texte(self.image(), x, 40 + 400 + 12, len(attendu)) == attendu, "the line of English")
        # Closed before a number: nothing was simulated, as always.
        self.x.fermer_fenetre(self.w)
        self.verifier_statut(1)


if __name__ == "__main__":
    unittest.main()
