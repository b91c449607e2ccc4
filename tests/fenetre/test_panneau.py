#!/usr/bin/env python3
"""The panel beside the world, the ant followed and the state colours, in
the real window of a virtual X display, against headless runs of the same
seed.

    FOURMILIERE_EXE=build/fourmiliere python3 test_panneau.py -v [Group]
"""

import csv
import io
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ecran_x import DELAI, Echec, attendre  # noqa: E402
from test_fenetre import EXE, NOIR, Fenetre, boite, ecran_de_saisie, ligne_etat, lire_png, lire_texte  # noqa: E402

# The panel: 48 cells of 8 x 16 to the right of the world, its text a cell in.
X_TEXTE, COLONNES, LIGNES = 640 + 8, 47, 28
JAUNE = 14  # the followed ant's ring
ETATS = {9, 10, 11, 13, 15}  # the colours of the five states



def lire_panneau(im, ox=0, oy=0):
    """The panel's text, line by line, read back from its glyphs (the world
    at (ox, oy) in the window, at scale 1)."""
    return [lire_texte(im, ox + X_TEXTE, oy + l * 16, COLONNES).rstrip() for l in range(LIGNES)]


# The panel's words, and the colony's names they stand for (the columns of
# --stats and of --dump), which it writes beside them in small.
MOTS = [("big block", "big_block"), ("small block", "small_block"), ("crumbs", "crumbs"),
        ("contacts", "contacts"), ("exchanges", "exchanges"), ("entries", "info_table"),
        ("ants out", "out"), ("at the nest", "at_nest"), ("searching", "searching"),
        ("remembering", "remembering"), ("at a wall", "wall"), ("lost for", "perdu"), ("lost", "lost"),
        ("cycle", "cycle"), ("of", "of"), ("ant", "ant"), ("memory", "mem"), ("steps out", "pas"),
        ("wall run", "obstacle"), ("position", ("x", "y")), ("destination", ("xdes", "ydes")),
        ("heading", "dir")]
CAPS = {"none": 0, "up": 1, "down": 2, "left": 3, "right": 4}


def paires(lignes):
    """The figures the lines show, by the colony's names: each word followed
    by its value (two for a position, a word for a heading), the first seen
    (the cycle of the first line, not the plots' axes)."""
    vu = {}
    for l in lignes:
        for m in re.finditer(r"(?<![a-z])(%s) +(-?\d+(?:,-?\d+)?|none|up|down|left|right)(?![a-z])"
                             % "|".join(re.escape(mot) for mot, _ in MOTS), l):
            nom = dict(MOTS)[m.group(1)]
            v = m.group(2)
            if isinstance(nom, tuple):
                for n, x in zip(nom, v.split(",")):
                    vu.setdefault(n, int(x))
            else:
                vu.setdefault(nom, CAPS[v] if v in CAPS else int(v))
    return vu


class Panneau(Fenetre):
    """The panel's figures, the followed ant's row, F2."""

    def headless(self, *args):
        r = subprocess.run([EXE, "--headless", "--seed", "7", *args], input=b"25\n",
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=DELAI)
        self.assertEqual(r.returncode, 0)
        return r.stdout

    def fin(self, *args):
        """A run of 300 cycles with the panel, held at its end."""
        self.lancer("--seed", "7", "--scale", "1", "--panel", "--speed", "0", "--cycles", "300", *args)
        self.entrer_nombre()
        self.attendre_titre(r" - ended: ")
        attendre(lambda: self.x.taille(self.w) == (1024, 480), "the world and the panel")
        # Without the status line and the end's box over the world (F4).
        self.x.touches("F4")
        return attendre(lambda: (lambda im: im if not boite(im) and not ligne_etat(im) else None)(self.image()),
                        "the world alone")

    def test_the_panel_shows_the_stats_row_of_the_same_cycle_and_a_click_an_ants_row_of_the_dump(self):
        lignes = list(csv.DictReader(io.StringIO(
            self.headless("--cycles", "300", "--stats", "-").decode())))
        # The run's totals are the file's: the panel shows the cycle's own.
        attendu = {k: int(v) for k, v in lignes[-1].items() if not k.endswith("_total")}
        self.assertEqual(attendu["cycle"], 300)
        im = self.fin("--snapshot", self.chemin("fin.png"), "--dump", self.chemin("fin.tsv"))
        texte = lire_panneau(im)
        vu = paires(texte)
        self.assertEqual({k: vu.get(k) for k in attendu}, attendu, "\n".join(texte))
        self.assertEqual(vu["of"], 25)
        self.assertIn("unpaced", texte[0])
        # The world beside it is the snapshot, pixel for pixel.
        monde = bytes(b for y in range(480) for b in im.codes[y * 1024:y * 1024 + 640])
        self.assertEqual(monde, lire_png(self.chemin("fin.png")).codes)

        # F2 hides it: the window is the world alone, and back.
        self.x.touches("F2")
        attendre(lambda: self.x.taille(self.w) == (640, 480), "the world alone")
        attendre(lambda: self.x.image(self.w) == lire_png(self.chemin("fin.png")), "the world without the panel")
        self.x.touches("F2")
        attendre(lambda: self.x.taille(self.w) == (1024, 480), "the panel again")
        attendre(lambda: paires(lire_panneau(self.image())).get("cycle") == 300, "the panel's figures again")
        # No function key reached the program: the end still waits for a key.
        self.assertIsNone(self.programme.poll())

        # A click on an ant shows its row of the dump.
        lignes = self.lu("fin.tsv").decode().splitlines()
        noms = lignes[0].split("\t")
        fourmis = [dict(zip(noms, map(int, l.split("\t")))) for l in lignes[1:]]

        def seule(a):
            return all(b is a or abs(b["x"] - a["x"]) > 4 or abs(b["y"] - a["y"]) > 4 for b in fourmis)
        dehors = [a for a in fourmis if a["pas"] > 0 and seule(a) and 6 < a["x"] < 634 and 6 < a["y"] < 444]
        self.assertGreaterEqual(len(dehors), 2)
        for a, (dx, dy) in zip(dehors[:2], [(2, -2), (-1, 2)]):
            with self.subTest(ant=a["ant"]):
                # Any pixel within two of the ant selects it.
                self.x.outil("mousemove", "--window", str(self.w), str(a["x"] + dx), str(a["y"] + dy))
                self.x.outil("click", "1")
                attendre(lambda: self.x.image(self.w).px(a["x"] + 4, a["y"]) == JAUNE, "the ring round the ant")
                texte = lire_panneau(self.image())
                vu = paires(texte[23:28])
                self.assertEqual(vu, a, "\n".join(texte[23:28]))
        # The ground lets it go: no ring, and the world is the raster again.
        self.x.outil("mousemove", "--window", str(self.w), "600", "440")
        self.x.outil("click", "1")
        attendre(lambda: "click an ant" in lire_panneau(self.image())[23], "the ant let go")
        fin = self.image()
        self.assertEqual([fin.codes[y * 1024:y * 1024 + 640] for y in range(480)],
                         [im.codes[y * 1024:y * 1024 + 640] for y in range(480)])
        self.x.touches("q")
        self.verifier_statut(0)


    def test_a_drawn_world_has_its_food_by_patch_not_the_scenes_blocks(self):
        monde = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "worlds", "patches.png")
        ligne = list(csv.DictReader(io.StringIO(
            self.headless("--cycles", "300", "--world", monde, "--stats", "-").decode())))[-1]
        texte = lire_panneau(self.fin("--world", monde))
        vu = {m.group(1): int(m.group(2)) for l in texte for m in re.finditer(r"(food left|patch 1) +(\d+)", l)}
        self.assertFalse([l for l in texte if "block" in l], "\n".join(texte))
        self.assertEqual(vu, {"food left": int(ligne["food_left"]), "patch 1": int(ligne["patch_1"])}, "\n".join(texte))
    def test_in_step_mode_the_row_follows_each_slot(self):
        self.lancer("--seed", "7", "--scale", "1", "--panel")
        self.entrer_nombre()
        attendre(lambda: self.x.taille(self.w) == (1024, 480), "the world and the panel")
        self.attendre_titre(r"cycle (1[5-9]\d|[2-9]\d\d)\b")  # some ants out
        self.x.taper(self.w, "a")

        def attente():
            m = re.search(r"step by step, ant (\d+)$", self.titre())
            return int(m.group(1)) if m else None
        case = attendre(attente, "the first step-mode wait")
        im = self.image()
        x, y = next((x, y) for y in range(20, 440) for x in range(20, 620)
                    if im.px(x, y) == 15 and not (280 < x < 360 and 190 < y < 260))
        self.x.outil("mousemove", "--window", str(self.w), str(x), str(y))
        self.x.outil("click", "1")
        attendre(lambda: paires(lire_panneau(self.image())[23:28]).get("ant"), "the ant followed")
        fourmi = paires(lire_panneau(self.image())[23:28])
        self.assertEqual((fourmi["x"], fourmi["y"]), (x, y))

        def un_pas():
            nonlocal case
            self.x.touches("x")
            case = attendre(lambda: (lambda c: c if c is not None and c != case else None)(attente()),
                            "the next slot")
        def ligne():
            return paires(lire_panneau(self.image())[23:28])
        # Slot by slot up to the wait before its own: each slot first counts
        # the ant's step, so its row changes between the two waits before
        # that slot; then its step, and the row shows where it went.
        precedente = None
        while precedente is None or case != fourmi["ant"]:
            precedente = ligne()
            un_pas()
        avant = attendre(lambda: (lambda r: r if r["pas"] == precedente["pas"] + 1 else None)(ligne()),
                         "the step counted in the row, %r" % precedente)
        # The wait at its slot marks it, over the panel's picture: the mark's
        # square two pixels round it inside the ring.
        im = self.image()
        self.assertEqual([im.px(avant["x"] + dx, avant["y"] + dy) for dx, dy in ((2, 0), (-2, 1), (0, 2))],
                         [JAUNE] * 3, "the step-mode mark")
        un_pas()
        r = attendre(lambda: (lambda r: r if r != avant else None)(ligne()), "the ant's row after its step")
        im = self.image()
        self.assertEqual(im.px(r["x"], r["y"]), 15, (avant, r))
        self.assertEqual(im.px(r["x"] + 4, r["y"]), JAUNE, "the ring follows the ant")


def fourmi_vue(im, ox=0, oy=0, etats=(15,)):
    """An ant's pixel in the world, out of the nest: (x, y) in the world."""
    return next(((x, y) for y in range(20, 440) for x in range(20, 620)
                 if im.px(ox + x, oy + y) in etats and not (280 < x < 360 and 190 < y < 260)), None)


class Disposition(Fenetre):
    """The panel in the window's layout: any size, fullscreen, pause, help,
    new runs."""

    def suivre(self, ox, oy):
        """Clicks on an ant out of the nest (again until the click finds
        it); the row of the panel it then shows."""
        def essai():
            im = self.image()
            p = fourmi_vue(im, ox, oy, ETATS)
            if p is None:
                return None
            self.x.outil("mousemove", "--window", str(self.w), str(ox + p[0]), str(oy + p[1]))
            self.x.outil("click", "1")
            try:
                return attendre(lambda: paires(lire_panneau(self.image(), ox, oy)[23:28]).get("ant") and
                                paires(lire_panneau(self.image(), ox, oy)[23:28]), "the ant followed", delai=0.5)
            except Echec:
                return None
        return attendre(essai, "an ant followed")

    def test_a_larger_window_centres_world_and_panel_and_the_click_finds_the_ant(self):
        self.lancer("--seed", "7", "--scale", "1", "--panel")
        self.entrer_nombre()
        self.attendre_titre(r" - cycle \d+ - ")
        attendre(lambda: self.x.taille(self.w) == (1024, 480), "the world and the panel")
        self.attendre_titre(r"cycle (1[5-9]\d|[2-9]\d\d)\b")
        self.x.touches("F5")
        self.attendre_titre(r" - paused$")
        ref = attendre(lambda: (lambda im: im if im.largeur == 1024 else None)(self.image()), "the picture")
        # 1200 x 700: scale 1, the picture at (88, 110), black around.
        self.x.redimensionner(self.w, 1200, 700)
        attendre(lambda: self.x.taille(self.w) == (1200, 700), "the window at 1200x700")

        def centree():
            im = self.x.image(self.w)
            return (im is not None and im.largeur == 1200 and im.seule_couleur_hors(88, 110, 1024, 480) == NOIR
                    and im.recadree(88, 110, 1024, 480) == ref.recadree(0, 0, 1024, 480))
        attendre(centree, "world and panel centred, as before")
        a = self.suivre(88, 110)
        im = self.image()
        self.assertEqual(im.px(88 + a["x"] + 4, 110 + a["y"]), JAUNE, "the ring round the ant clicked")
        self.assertEqual(im.px(88 + a["x"], 110 + a["y"]), 15)
        # A click in the black around, left of the world or below it, is no click on the world.
        for x, y in ((40, 300), (300, 650)):
            self.x.outil("mousemove", "--window", str(self.w), str(x), str(y))
            self.x.outil("click", "1")
        self.x.touches("F2")
        self.x.touches("F2")
        attendre(lambda: paires(lire_panneau(self.image(), 88, 110)[23:28]).get("ant") == a["ant"],
                 "the ant still followed")
        self.assertRegex(self.titre(), r" - paused$")
        self.x.fermer_fenetre(self.w)
        self.verifier_statut(0)

    def test_paused_the_keys_of_the_panel_serve_and_the_help_goes_over(self):
        self.lancer("--seed", "7", "--scale", "1", "--cycles", "400")
        self.entrer_nombre()
        self.attendre_monde()
        self.attendre_titre(r"cycle (1[5-9]\d|[2-9]\d\d)\b")  # some ants out
        self.x.touches("F5")
        titre = self.attendre_titre(r" - cycle (\d+) - .* - paused$")
        # F2 and F3 while paused: the window grows, the ants take their colours.
        # (Early in a run they are almost all searching, white: the panel says it.)
        self.x.touches("F2", "F3")
        attendre(lambda: self.x.taille(self.w) == (1024, 480), "the panel")
        attendre(lambda: (lambda im: im.largeur == 1024 and lire_panneau(im)[22].endswith("colours by state: on"))(
            self.image()), "the state colours on")
        a = self.suivre(0, 0)
        self.assertEqual(paires(lire_panneau(self.image()))["cycle"], int(titre.group(1)))
        avant = self.image()
        # The help over the world, the panel beside it unchanged.
        self.x.touches("F1")
        avec = attendre(lambda: (lambda im: im if im != avant else None)(self.image()), "the help")
        d = avec.differences(avant)
        self.assertTrue(all(x < 640 for x, _ in d), "the help stays over the world")
        self.assertLess(abs((min(x for x, _ in d) + max(x for x, _ in d)) - 639), 24)
        self.x.touches("F1")
        attendre(lambda: self.image() == avant, "the help hidden")
        # Still the same cycle: nothing of this let the run go on.
        self.assertRegex(self.titre(), r" - cycle %s - .* - paused$" % titre.group(1))
        self.assertEqual(paires(lire_panneau(self.image())[23:28])["ant"], a["ant"])
        self.x.touches("F5")
        self.attendre_titre(r" - ended: ")
        self.x.touches("q")
        self.verifier_statut(0)

    def test_a_new_run_lets_the_ant_go_and_the_entry_keeps_the_panels_place(self):
        self.lancer("--seed", "7", "--scale", "1", "--panel", "--cycles", "300", "--speed", "0")
        self.entrer_nombre()
        self.attendre_titre(r" - ended: ")
        self.suivre(0, 0)
        self.x.taper(self.w, "s")
        self.attendre_titre(r"number of ants\?$")
        # The text screen in the world's place, the panel's black beside it.
        sans = ecran_de_saisie().image()
        avec = ecran_de_saisie().image((3, 42))

        def saisie():
            im = self.x.image(self.w)
            if im is None or (im.largeur, im.hauteur) != (1024, 480) or im.seule_couleur_hors(0, 40, 640, 440) != NOIR:
                return False
            return im.recadree(0, 40, 640, 400) in (sans, avec)
        attendre(saisie, "the entry screen at the world's place")
        self.entrer_nombre("10")
        self.attendre_titre(r"^fourmiliere - 10 ants - seed 7 - cycle 300 - .* - ended: ")
        attendre(lambda: "click an ant" in lire_panneau(self.image())[23], "no ant followed in the new run")
        # The end's box has yellow too: hidden, with the status line.
        self.x.touches("F4")
        fin = attendre(lambda: (lambda im: im if not boite(im) else None)(self.image()), "the box hidden")
        self.assertNotIn(JAUNE, b"".join(fin.codes[y * 1024:y * 1024 + 640] for y in range(480)))
        self.x.touches("q")
        self.verifier_statut(0)

    def test_fullscreen_lays_out_world_and_panel_and_comes_back_at_their_size(self):
        self.demarrer_gestionnaire()
        self.lancer("--seed", "7", "--scale", "1", "--panel")
        self.entrer_nombre()
        self.attendre_titre(r" - cycle \d+ - ")
        attendre(lambda: self.x.taille(self.w) == (1024, 480), "the world and the panel")
        self.attendre_fourmis_panneau()
        self.x.touches("F5")
        self.attendre_titre(r" - paused$")
        ref = self.image()

        def vue(taille, x, y, e, attendu):
            def v():
                im = self.x.image(self.w)
                if im is None or (im.largeur, im.hauteur) != taille:
                    return False
                l = attendu.largeur * e
                if im.seule_couleur_hors(x, y, l, 480 * e) != NOIR:
                    return False
                try:
                    return im.recadree(x, y, l, 480 * e).reduite(e) == attendu
                except Echec:
                    return False
            return attendre(v, "the picture %d wide at (%d, %d), scale %d, in %dx%d" % ((attendu.largeur, x, y, e) + taille))
        # 1280 x 1024: world and panel at scale 1, centred.
        self.x.touches("F11")
        vue((1280, 1024), 128, 272, 1, ref)
        # F2 there: the world alone, at scale 2.
        self.x.touches("F2")
        monde = ref.recadree(0, 0, 640, 480)
        vue((1280, 1024), 0, 32, 2, monde)
        # Back in a window: the size the world alone needs, and F2 again.
        self.x.touches("F11")
        attendre(lambda: self.x.taille(self.w) == (640, 480), "back in a window, the world alone")
        vue((640, 480), 0, 0, 1, monde)
        self.x.touches("F2")
        attendre(lambda: self.x.taille(self.w) == (1024, 480), "the panel again")
        vue((1024, 480), 0, 0, 1, ref)
        self.assertRegex(self.titre(), r" - paused$")
        self.x.fermer_fenetre(self.w)
        self.verifier_statut(0)

    def attendre_fourmis_panneau(self):
        attendre(lambda: (lambda im: im.largeur == 1024 and fourmi_vue(im))(self.image()), "ants out of the nest")


class Calques(Fenetre):
    """What is drawn for people never reaches the run's outputs."""

    def test_panel_selection_and_state_colours_leave_the_outputs_alone(self):
        ref_png, ref_tsv = self.chemin("ref.png"), self.chemin("ref.tsv")
        # 100 ants: some remember food or are lost from cycle 400 or so.
        r = subprocess.run([EXE, "--headless", "--seed", "7", "--cycles", "1000", "--snapshot", ref_png,
                            "--dump", ref_tsv], input=b"100\n", stdout=subprocess.DEVNULL, timeout=DELAI)
        self.assertEqual(r.returncode, 0)
        png, tsv = self.chemin("vu.png"), self.chemin("vu.tsv")
        self.lancer("--seed", "7", "--scale", "1", "--speed", "500", "--cycles", "1000",
                    "--snapshot", png, "--dump", tsv)
        self.entrer_nombre("100")
        self.attendre_monde()
        self.attendre_fourmis(10)
        self.x.touches("F2", "F3")
        attendre(lambda: self.x.taille(self.w) == (1024, 480), "the panel")

        def couleurs_vues():
            im = self.x.image(self.w)
            if im is None or im.largeur != 1024:
                return None
            vus = {im.px(x, y) for y in range(2, 448) for x in range(2, 638)}
            return vus & (ETATS - {15})
        attendre(couleurs_vues, "ants in the colours of their states")
        # Follow an ant: one seen out of the nest (clicked again until the
        # click finds it: it moves meanwhile).
        def anneau(im):
            # The ring's yellow in the world (the panel has some too).
            return im is not None and any(JAUNE in im.codes[y * 1024:y * 1024 + 640] for y in range(480))

        def suivre():
            im = self.image()
            x, y = next((x, y) for y in range(20, 440) for x in range(20, 620)
                        if im.px(x, y) in ETATS and not (280 < x < 360 and 190 < y < 260))
            self.x.outil("mousemove", "--window", str(self.w), str(x), str(y))
            self.x.outil("click", "1")
            try:
                return attendre(lambda: anneau(self.x.image(self.w)), "the ring", delai=0.5)
            except Echec:
                return False
        attendre(suivre, "an ant followed")
        self.attendre_titre(r" - ended: ")
        self.assertTrue(anneau(self.image()))
        self.x.touches("q")
        self.verifier_statut(0)
        self.assertEqual(self.lu("vu.tsv"), self.lu("ref.tsv"))
        self.assertEqual(lire_png(png), lire_png(ref_png))


if __name__ == "__main__":
    unittest.main()
