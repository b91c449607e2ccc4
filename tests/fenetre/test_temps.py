#!/usr/bin/env python3
"""The window as a new user explores a run: its layout on a large and a
small display, the status line in each mode, one cycle at a time, the
timeline against headless runs stopped at the same cycle, clicks on moving
ants, the captures, a session of two runs recorded and replayed.

    FOURMILIERE_EXE=build/fourmiliere python3 test_temps.py -v [Group]
"""

import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ecran_x import DELAI, Echec, EcranX, attendre  # noqa: E402
from test_fenetre import (EXE, NOIR, Y_BANDE, Fenetre, au_dessus_de_la_bande, boite, ligne_etat,  # noqa: E402
                          lire_png)
from test_panneau import fourmi_vue, lire_panneau, paires  # noqa: E402


def touches_du_rejeu(texte):
    """The keys of a replay file, as a --keys script."""
    return ",".join(m.group(1) for m in re.finditer(r"^key (\d+:\d+:.)$", texte, re.M))


class Explorer(Fenetre):
    """A run of seed 7 and 25 ants, and headless runs to hold it against."""

    def lancer_ici(self, *args, largeur=1280, hauteur=1024, gestionnaire=False):
        """The program run in the test's folder (where the captures go), on a
        display of its own size."""
        if (largeur, hauteur) != (1280, 1024):
            self.x.fermer()
            self.x = EcranX(largeur, hauteur)
            self.addCleanup(self.x.fermer)
        if gestionnaire:
            self.demarrer_gestionnaire()
        cwd = os.getcwd()
        os.chdir(self.dossier)
        try:
            return self.lancer(*args)
        finally:
            os.chdir(cwd)

    def headless(self, cycles, touches="", fourmis=25, *args):
        """The world of a headless run of seed 7 stopped at `cycles`."""
        png = self.chemin("h-%d.png" % cycles)
        commande = [EXE, "--headless", "--seed", "7", "--cycles", str(cycles), "--snapshot", png, *args]
        if touches:
            commande += ["--keys", touches]
        r = subprocess.run(commande, input=b"%d\n" % fourmis, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, timeout=DELAI)
        self.assertEqual(r.returncode, 0, r.stderr)
        return lire_png(png)

    def cycle(self):
        m = re.search(r" - cycle (\d+) - ", self.titre())
        return int(m.group(1)) if m else None

    def en_pause_a(self, autre_que=None):
        """The cycle the run is held at, once it is paused (at another than `autre_que`)."""
        def tenu():
            m = re.search(r" - cycle (\d+) - .* - paused$", self.titre())
            return m and int(m.group(1)) != autre_que and int(m.group(1))
        return attendre(tenu, "the run paused at a cycle other than %s" % autre_que)

    def comme_headless(self, cycle, touches="", e=1, ox=0, oy=0):
        """The world shown is that of a headless run stopped at `cycle`, above
        the status line's strip (which is ground in the run)."""
        ref = self.headless(cycle, touches)
        self.assertEqual(set(ref.codes[Y_BANDE * 640:]), {NOIR})
        attendu = au_dessus_de_la_bande(ref)

        def vu():
            im = self.x.image(self.w)
            if im is None:
                return None
            monde = im.recadree(ox, oy, 640 * e, 480 * e)
            return au_dessus_de_la_bande(monde.reduite(e) if e > 1 else monde) == attendu
        attendre(vu, "the world of cycle %d, as a headless run stopped there" % cycle)

    def rejeu_jusqua_ici(self):
        """The run so far, as the window writes it (Ctrl+R)."""
        avant = set(os.listdir(self.dossier))
        self.x.touches("ctrl+r")
        nouveau = attendre(lambda: [f for f in set(os.listdir(self.dossier)) - avant if f.endswith(".rep")],
                           "the run so far written")
        with open(self.chemin(nouveau[0])) as f:
            return f.read()


class Agencement(Explorer):
    """The layout on a large and a small display, with and without the panel."""

    def monde_a(self, ox, oy, e, cycle):
        self.comme_headless(cycle, e=e, ox=ox, oy=oy)

    def test_on_1080p_the_world_keeps_scale_2_beside_the_panel(self):
        self.lancer_ici("--seed", "7", largeur=1920, hauteur=1080, gestionnaire=True)
        self.entrer_nombre()
        attendre(lambda: self.x.taille(self.w) == (1280, 960), "the world alone at scale 2")
        self.attendre_titre(r"cycle ([3-9]\d|\d{3,})\b")
        self.x.touches("F5")
        n = self.en_pause_a()
        self.x.touches("F2")
        attendre(lambda: self.x.taille(self.w) == (1664, 960), "the panel beside, at scale 1")
        self.monde_a(0, 0, 2, n)
        attendre(lambda: paires(lire_panneau(self.image(), 1280 - 640, 0)[:1]).get("cycle") == n,
                 "the panel at scale 1 right of the world")
        self.assertEqual(ligne_etat(self.image(), e=2), "paused cycle %d pace 200 seed 7 F5 resume F9 cycle F1 help" % n)
        # Hidden, the scale is the world's again.
        self.x.touches("F2")
        attendre(lambda: self.x.taille(self.w) == (1280, 960), "the world alone at scale 2 again")
        self.x.touches("F2")
        attendre(lambda: self.x.taille(self.w) == (1664, 960), "the panel again")
        # Fullscreen: the same layout centred, the status line in the picture.
        self.x.touches("F11")
        attendre(lambda: self.x.taille(self.w) == (1920, 1080), "fullscreen")
        self.monde_a(128, 60, 2, n)
        attendre(lambda: paires(lire_panneau(self.image(), 128 + 1280 - 640, 60)[:1]).get("cycle") == n,
                 "the panel at scale 1 in fullscreen")
        attendre(lambda: ligne_etat(self.image(), 128, 60, 2).startswith("paused cycle %d " % n),
                 "the status line in fullscreen")
        self.x.fermer_fenetre(self.w)
        self.verifier_statut(0)

    def test_on_800_x_600_the_panel_goes_over_the_world_and_stays_on_the_screen(self):
        self.lancer_ici("--seed", "7", largeur=800, hauteur=600, gestionnaire=True)
        self.entrer_nombre()
        attendre(lambda: self.x.taille(self.w) == (640, 480), "the world at scale 1")
        self.attendre_titre(r"cycle ([3-9]\d|\d{3,})\b")
        self.x.touches("F5")
        n = self.en_pause_a()
        self.x.touches("F2")
        # As wide as the screen, the panel at its right edge over the world.
        attendre(lambda: self.x.taille(self.w) == (800, 480), "the window as wide as the screen")
        attendre(lambda: paires(lire_panneau(self.image(), 416 - 640, 0)[:1]).get("cycle") == n,
                 "the panel over the world's right part")
        # The world is there left of it, and the status line whole under it.
        ref = self.headless(n)
        im = self.image()
        self.assertEqual(au_dessus_de_la_bande(im.recadree(0, 0, 416, 480)), au_dessus_de_la_bande(ref.recadree(0, 0, 416, 480)))
        self.assertEqual(ligne_etat(im), "paused cycle %d pace 200 seed 7 F5 resume F9 cycle F1 help" % n)
        self.x.touches("F2")
        attendre(lambda: self.x.taille(self.w) == (640, 480), "the world alone")
        self.comme_headless(n)
        self.x.fermer_fenetre(self.w)
        self.verifier_statut(0)


class Etat(Explorer):
    """The status line in each mode, F4, and the captures it reports."""

    def test_the_status_line_says_the_mode_and_the_keys_and_the_captures(self):
        self.lancer_ici("--seed", "7", "--scale", "1", "--zoom", "2")
        self.entrer_nombre()
        self.attendre_titre(r"cycle ([5-9]\d|\d{3,})\b")
        attendre(lambda: re.fullmatch(r"running cycle \d+ pace 200, reached \d+ seed 7 Space pause F1 help",
                                      ligne_etat(self.image())), "running")
        self.x.touches("F12")
        attendre(lambda: ligne_etat(self.image()) == "new run? n new seed s same seed other keys go on", "the question")
        self.x.taper(self.w, "x")
        attendre(lambda: ligne_etat(self.image()).startswith("running "), "running again")
        self.x.touches("F5")
        n = self.en_pause_a()
        attendre(lambda: ligne_etat(self.image()) == "paused cycle %d pace 200 seed 7 F5 resume F9 cycle F1 help" % n,
                 "paused")
        # A snapshot (at --zoom 2) and the run so far, in the current folder, said on the line.
        self.x.touches("ctrl+s")
        png = "fourmiliere-s7-a25-c%d.png" % n
        attendre(lambda: ligne_etat(self.image()).startswith("paused wrote %s in " % png), "the snapshot said")
        self.assertEqual(lire_png(self.chemin(png)).reduite(2), self.headless(n))
        self.x.touches("ctrl+r")
        rep = "fourmiliere-s7-a25-c%d.rep" % n
        attendre(lambda: os.path.exists(self.chemin(rep)), "the replay so far")
        r = subprocess.run([EXE, "--headless", "--replay", self.chemin(rep), "--snapshot", self.chemin("r.png")],
                           stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=DELAI)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(lire_png(self.chemin("r.png")), self.headless(n))
        # A movie from here, a few cycles, ended by the same key.
        self.x.touches("ctrl+m")
        attendre(lambda: "filming into fourmiliere-s7-a25-c%d.gif" % n in ligne_etat(self.image()), "filming")
        self.x.touches("F9", "F9")
        self.en_pause_a(n)
        self.x.touches("ctrl+m")
        gif = self.chemin("fourmiliere-s7-a25-c%d.gif" % n)
        attendre(lambda: os.path.exists(gif), "the movie written")
        with open(gif, "rb") as f:
            entete = f.read(10)
        self.assertEqual(entete[:6], b"GIF89a")
        self.assertEqual((int.from_bytes(entete[6:8], "little"), int.from_bytes(entete[8:10], "little")), (1280, 960))
        # F4: no status line; the strip is the world's ground again.
        self.x.touches("F4")
        attendre(lambda: ligne_etat(self.image()) == "", "the status line hidden")
        self.x.touches("F4")
        attendre(lambda: ligne_etat(self.image()).startswith("paused "), "the status line back")
        self.x.fermer_fenetre(self.w)
        self.verifier_statut(0)

    def test_a_replay_says_so_and_follows_its_file(self):
        rep = self.chemin("s.rep")
        r = subprocess.run([EXE, "--headless", "--seed", "7", "--cycles", "300", "--record", rep],
                           input=b"25\n", stdout=subprocess.DEVNULL, timeout=DELAI)
        self.assertEqual(r.returncode, 0)
        self.lancer_ici("--replay", rep, "--scale", "1")
        attendre(lambda: re.fullmatch(r"replaying cycle \d+ pace 200, reached \d+ seed 7 F5 pause F1 help",
                                      ligne_etat(self.image())), "replaying")
        self.x.touches("F5")
        attendre(lambda: ligne_etat(self.image()).startswith("replaying, paused cycle "), "a replay paused")
        self.x.touches("Prior")
        attendre(lambda: "a replay follows its file: no going back" in ligne_etat(self.image()), "no timeline")
        self.x.touches("F5")
        self.attendre_titre(r" - ended: ")
        attendre(lambda: ligne_etat(self.image()) == "ended cycle 300 seed 7 n new run s same seed q quit F1 help",
                 "ended")
        self.x.touches("Escape")
        self.verifier_statut(0)


class Cycle(Explorer):
    """One cycle at a time: step by step to the same slot of the next cycle;
    paused, one cycle and paused again; the keys it types recorded."""

    def attente(self):
        m = re.search(r"cycle (\d+) - .* - step by step, ant (\d+)$", self.titre())
        return (int(m.group(1)), int(m.group(2))) if m else None

    def test_f9_goes_a_whole_cycle(self):
        self.lancer_ici("--seed", "7", "--scale", "1", "--record", self.chemin("r.rep"),
                        "--snapshot", self.chemin("w.png"))
        self.entrer_nombre()
        self.attendre_titre(r"cycle (1[5-9]\d|[2-9]\d\d)\b")
        self.x.taper(self.w, "a")
        cycle, case = attendre(self.attente, "a step-mode wait")
        for k in (1, 2):
            self.x.touches("F9")
            attendre(lambda: self.attente() == (cycle + k, case), "slot %d of cycle %d" % (case, cycle + k))
        attendre(lambda: ligne_etat(self.image()) == "step by step, ant %d cycle %d F8 slot F9 cycle F6 leave F1 help"
                 % (case, cycle + 2), "the status line of the wait")
        # F8: one slot.
        self.x.touches("F8")
        attendre(lambda: self.attente() == ((cycle + 2, case + 1) if case < 25 else (cycle + 3, 1)), "the next slot")
        self.x.touches("F6")
        self.attendre_titre(r" - running$")
        self.x.touches("F5")
        n = self.en_pause_a()
        for k in (1, 2):
            self.x.touches("F9")
            self.assertEqual(self.en_pause_a(n + k - 1), n + k)
        self.comme_headless(n + 2, touches_du_rejeu(self.rejeu_jusqua_ici()))
        self.x.touches("F5")
        self.x.taper(self.w, "f")
        self.attendre_titre(r" - ended: ")
        self.x.touches("q")
        self.verifier_statut(0)
        # The keys F9 and F8 typed are in the record, and replay the run.
        garde = open(self.chemin("r.rep")).read()
        self.assertGreaterEqual(len(re.findall(r"^key \d+:\d+:a$", garde, re.M)), 1 + 2 * 25 + 1)
        r = subprocess.run([EXE, "--headless", "--replay", self.chemin("r.rep"), "--snapshot", self.chemin("p.png")],
                           stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=DELAI)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(lire_png(self.chemin("p.png")), lire_png(self.chemin("w.png")))


class Temps(Explorer):
    """The timeline: back and forth through the run, each cycle shown as a
    headless run with the same keys stopped there; going on from there."""

    def test_the_timeline_shows_each_cycle_as_a_headless_run_stopped_there(self):
        self.lancer_ici("--seed", "7", "--scale", "1", "--record", self.chemin("r.rep"),
                        "--snapshot", self.chemin("w.png"), "--dump", self.chemin("w.tsv"))
        self.entrer_nombre()
        self.attendre_titre(r"cycle (1\d\d|[2-9]\d\d)\b")
        # Keys the colony reads, so that the keys count.
        self.x.taper(self.w, "++")
        self.attendre_titre(r" - 1000 cycles/s - running$")
        self.attendre_titre(r"cycle (1[2-9]\d\d|[2-9]\d\d\d|\d{5,})\b")
        self.x.touches("Prior")
        n = self.en_pause_a()
        plus_loin = n + 100
        for touche, attendu in (("Left", n - 1), ("Left", n - 2), ("Right", n - 1), ("Next", n + 99),
                                ("shift+Prior", n + 99 - 1000), ("End", plus_loin)):
            self.x.touches(touche)
            attendre(lambda: self.cycle() == attendu and self.titre().endswith(" - paused"),
                     "cycle %d after %s" % (attendu, touche))
        # A cycle typed, and the bar: a click at its middle.
        self.x.touches("ctrl+g")
        self.x.taper(self.w, "400")
        self.x.touches("Return")
        attendre(lambda: self.cycle() == 400, "cycle 400")
        with_keys = touches_du_rejeu(self.rejeu_jusqua_ici())
        self.assertIn(":+", with_keys)
        for cycle in (400, n - 2, plus_loin):
            if cycle != 400:
                self.x.touches("ctrl+g")
                self.x.taper(self.w, str(cycle))
                self.x.touches("Return")
            self.comme_headless(cycle, with_keys)
        self.x.outil("mousemove", "--window", str(self.w), "320", str(Y_BANDE + 23))
        self.x.outil("click", "1")
        milieu = attendre(lambda: self.cycle() != plus_loin and self.cycle(), "a cycle from the bar")
        self.assertLess(abs(milieu - plus_loin / 2), plus_loin / 50 + 2)
        self.comme_headless(milieu, with_keys)
        # From there the run goes on, its own branch: step mode, left, stopped.
        self.x.touches("F5")
        self.x.taper(self.w, "a")
        self.attendre_titre(r"step by step, ant \d+$")
        self.x.touches("F6")
        self.attendre_titre(r" - running$")
        self.x.taper(self.w, "f")
        self.attendre_titre(r" - ended: ")
        self.x.touches("q")
        self.verifier_statut(0)
        # The record holds that branch: replayed, the same end.
        r = subprocess.run([EXE, "--headless", "--replay", self.chemin("r.rep"), "--snapshot", self.chemin("p.png"),
                            "--dump", self.chemin("p.tsv")], stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           timeout=DELAI)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(lire_png(self.chemin("p.png")), lire_png(self.chemin("w.png")))
        self.assertEqual(self.lu("p.tsv"), self.lu("w.tsv"))


class Fin(Explorer):
    """A finished run keeps its timeline; a cycle past the furthest is run to."""

    def aller_a(self, cycle):
        self.x.touches("ctrl+g")
        self.x.taper(self.w, str(cycle))
        self.x.touches("Return")

    def test_a_finished_run_can_be_gone_back_in_and_run_on_from_there(self):
        self.lancer_ici("--seed", "7", "--scale", "1", "--cycles", "300", "--snapshot", self.chemin("w.png"))
        self.entrer_nombre()
        self.x.taper(self.w, "++")
        self.attendre_titre(r" - ended")
        # Past its last cycle it cannot go: held at the end, and said so.
        self.aller_a(400)
        attendre(lambda: "cycle 300 is the run's last: it cannot run past it" in ligne_etat(self.image()),
                 "the end held, said")
        self.assertRegex(self.titre(), r" - cycle 300 - .* - ended: ")
        self.aller_a(150)
        attendre(lambda: self.cycle() == 150 and self.titre().endswith(" - paused"), "cycle 150 after the end")
        self.comme_headless(150)
        self.x.touches("Home")
        attendre(lambda: self.cycle() == 0, "cycle 0 after the end")
        self.x.touches("End")
        attendre(lambda: self.cycle() == 300, "back at the end")
        # From a cycle of it, a run of its own up to the last cycle again.
        self.aller_a(200)
        attendre(lambda: self.cycle() == 200, "cycle 200")
        self.x.touches("space")
        self.attendre_titre(r" - ended")
        self.x.touches("q")
        self.verifier_statut(0)
        self.assertEqual(lire_png(self.chemin("w.png")), self.headless(300))

    def test_a_cycle_past_the_furthest_is_run_to_and_held_there(self):
        self.lancer_ici("--seed", "7", "--scale", "1", "--paused")
        self.entrer_nombre()
        self.attendre_titre(r" - paused$")
        self.aller_a(700)
        attendre(lambda: self.cycle() == 700 and self.titre().endswith(" - paused"), "run ahead to cycle 700")
        self.comme_headless(700)
        # From an earlier cycle, past the furthest again.
        self.aller_a(100)
        attendre(lambda: self.cycle() == 100, "cycle 100")
        self.aller_a(900)
        attendre(lambda: self.cycle() == 900 and self.titre().endswith(" - paused"), "run ahead to cycle 900")
        self.comme_headless(900)


class Reprise(Explorer):
    """A replay taken over where it is paused: a run of one's own from there,
    its record the replay's up to there, then what was done in the window."""

    def test_a_paused_replay_is_taken_over_by_a_change_and_its_record_replays_headless(self):
        # A session with a change before the takeover and one after it, which
        # the run taken over never makes.
        rep = self.chemin("s.rep")
        r = subprocess.run([EXE, "--headless", "--seed", "7", "--cycles", "5000", "--keys", "40:3:x",
                            "--change", "100:rest=5", "--change", "4000:exchange=off", "--record", rep],
                           input=b"25\n", stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=DELAI)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.lancer_ici("--replay", rep, "--scale", "1", "--panel", "--record", self.chemin("t.rep"),
                        "--dump", self.chemin("w.tsv"), "--snapshot", self.chemin("w.png"))
        # The title names the parameters in force: the replay's change has acted.
        self.attendre_titre(r"^fourmiliere - 25 ants - seed 7 - rest=5 - cycle (1[5-9]\d|[2-9]\d\d)\b")
        # Running, a key only says how to take the replay over.
        self.x.taper(self.w, "y")
        attendre(lambda: "F5 pauses; then a key, a change or a paint takes the replay over"
                 in ligne_etat(self.image()), "how to take it over said")
        self.x.touches("F5")
        attendre(lambda: ligne_etat(self.image()).startswith("replaying, paused cycle "), "the replay paused")
        cycle = self.en_pause_a()
        self.assertLess(cycle, 4000)
        # F1 says how to take it over.
        self.x.touches("F1")
        attendre(lambda: "a replay paused a key, a change or a paint takes it over" in boite(self.image()),
                 "the help of a replay")
        self.x.touches("F1")
        attendre(lambda: boite(self.image()) == [], "the help hidden")
        # F10, then rest one step up: the replay is taken over there.
        self.x.touches("F10")
        attendre(lambda: lire_panneau(self.image())[0].startswith("MODEL"), "the model panel")
        self.x.touches("Down", "Down", "Right")
        attendre(lambda: "replay taken over; rest=6 at the end of cycle %d" % cycle in ligne_etat(self.image()),
                 "the replay taken over by the change")
        self.assertTrue(ligne_etat(self.image()).startswith("paused "), ligne_etat(self.image()))
        # A key for the colony now waits, as in any pause; then the run goes on,
        # its title the model in force, and stops on a key.
        self.x.touches("F10")
        self.x.taper(self.w, "z")
        attendre(lambda: "paused, 1 key waiting" in ligne_etat(self.image()), "the key waiting")
        self.x.touches("F5")
        self.attendre_titre(r" - rest=6 - cycle \d+ .* - running$")
        self.attendre_titre(r" - cycle (%s)\b" % "|".join(str(c) for c in range(cycle + 150, cycle + 400)))
        self.x.taper(self.w, "f")
        fin = int(re.search(r" - cycle (\d+) - .* - ended: ", self.attendre_titre(r" - ended: ").string).group(1))
        # The run taken over keeps its timeline; at its end it runs no further.
        self.x.touches("Home")
        attendre(lambda: self.cycle() == 0, "cycle 0 of the run taken over")
        self.x.touches("End")
        attendre(lambda: self.cycle() == fin and self.titre().endswith(" - paused"), "back at the end")
        self.x.touches("F5")
        self.attendre_titre(r" - cycle %d - .* - ended: " % fin)
        self.x.touches("q")
        self.verifier_statut(0)
        lignes = self.lu("t.rep").decode().splitlines()
        self.assertIn("key 40:3:x", lignes)
        self.assertIn("change 100 rest 5", lignes)
        self.assertIn("change %d rest 6" % cycle, lignes)
        self.assertNotIn("change 4000 exchange off", lignes)
        self.assertTrue(any(re.fullmatch(r"key \d+:\d+:z", l) for l in lignes), lignes)
        self.assertFalse(any(re.fullmatch(r"key \d+:\d+:y", l) for l in lignes), lignes)
        # Replayed headless, the record is the run the window made, byte for byte.
        r = subprocess.run([EXE, "--headless", "--replay", self.chemin("t.rep"), "--dump", "-",
                            "--snapshot", self.chemin("p.png")],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=DELAI)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout, self.lu("w.tsv"))
        self.assertEqual(lire_png(self.chemin("p.png")), lire_png(self.chemin("w.png")))


    def test_a_replay_held_at_its_start_is_taken_over_there_by_a_key(self):
        rep = self.chemin("s.rep")
        r = subprocess.run([EXE, "--headless", "--seed", "7", "--cycles", "5000", "--keys", "40:3:x",
                            "--change", "100:rest=5", "--record", rep],
                           input=b"25\n", stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=DELAI)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.lancer_ici("--replay", rep, "--scale", "1", "--paused", "--speed", "1000",
                        "--record", self.chemin("t.rep"), "--dump", self.chemin("w.tsv"))
        self.attendre_titre(r" - cycle 0 - .* - paused$")
        attendre(lambda: "before its first cycle: F5 plays, a key takes it over" in ligne_etat(self.image()), "the start said")
        self.x.taper(self.w, "w")
        attendre(lambda: "replay taken over at cycle 0: yours now, F5 goes on" in ligne_etat(self.image()),
                 "taken over at the start")
        self.x.touches("F5")
        self.attendre_titre(r" - cycle ([2-9]\d\d|\d{4,}) - ")
        self.x.taper(self.w, "f")
        self.attendre_titre(r" - ended: ")
        self.x.touches("q")
        self.verifier_statut(0)
        # None of the replay's keys and edits: the run of its seed and ants, with the key typed.
        lignes = self.lu("t.rep").decode().splitlines()
        self.assertEqual([l for l in lignes if l.startswith(("key ", "change "))][:1], ["key 1:1:w"])
        self.assertFalse(any(l.startswith("change ") or l == "key 40:3:x" for l in lignes), lignes)
        r = subprocess.run([EXE, "--headless", "--replay", self.chemin("t.rep"), "--dump", "-"],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=DELAI)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout, self.lu("w.tsv"))


class Clics(Explorer):
    """A click on a moving ant at the default pace follows it."""

    def test_clicks_on_moving_ants_follow_them(self):
        self.lancer_ici("--seed", "7", "--scale", "1", "--panel")
        self.entrer_nombre("60")
        attendre(lambda: self.x.taille(self.w) == (1024, 480), "the world and the panel")
        self.attendre_titre(r"cycle (1[5-9]\d|[2-9]\d\d|\d{4,})\b")
        touchees = 0
        for essai in range(6):
            im = self.image()
            avant = paires(lire_panneau(im)[:1])["cycle"]
            p = fourmi_vue(im)
            if p is None:
                continue
            self.x.outil("mousemove", "--window", str(self.w), str(p[0]), str(p[1]))
            self.x.outil("click", "1")
            try:
                vu = attendre(lambda: (lambda t: t if paires(t[23:28]).get("ant") else None)(lire_panneau(self.image())),
                              "an ant followed", delai=2)
            except Echec:
                continue
            a, apres = paires(vu[23:28]), paires(vu[:1])["cycle"]
            # An ant steps a pixel a cycle at most: the one followed was within
            # reach of the click in the picture the click was aimed at.
            if max(abs(a["x"] - p[0]), abs(a["y"] - p[1])) <= apres - avant + 4:
                touchees += 1
            # The ground lets it go.
            self.x.outil("mousemove", "--window", str(self.w), "600", "440")
            self.x.outil("click", "1")
            attendre(lambda: "click an ant" in lire_panneau(self.image())[23], "the ant let go")
        self.assertGreaterEqual(touchees, 5)
        self.x.fermer_fenetre(self.w)
        self.verifier_statut(0)


class Calques(Explorer):
    """The lines to the destinations, the heat map and the tracks: over the
    picture, never in the run's outputs."""

    def test_the_overlays_show_over_the_world_and_never_reach_the_outputs(self):
        self.lancer_ici("--seed", "7", "--scale", "1", "--speed", "500", "--cycles", "800",
                        "--snapshot", self.chemin("w.png"), "--dump", self.chemin("w.tsv"))
        self.entrer_nombre("100")
        self.attendre_titre(r"cycle ([2-9]\d\d|\d{4,})\b")
        self.x.touches("ctrl+d", "ctrl+h", "ctrl+t")

        def vues():
            im = self.x.image(self.w)
            return im is not None and {im.px(x, y) for y in range(2, 448, 2) for x in range(2, 638, 2)}
        # The heat's colours and the lines' (none of them the world's), over the ground.
        attendre(lambda: {1, 5, 12} & (vues() or set()) and {8, 9, 11} & (vues() or set()), "the overlays")
        # Back a hundred cycles with them on, and on to the end.
        self.x.touches("Prior")
        self.en_pause_a()
        self.x.touches("F5")
        self.attendre_titre(r" - ended: ")
        self.x.touches("q")
        self.verifier_statut(0)
        r = subprocess.run([EXE, "--headless", "--seed", "7", "--cycles", "800", "--snapshot", self.chemin("h.png"),
                            "--dump", self.chemin("h.tsv")], input=b"100\n", stdout=subprocess.DEVNULL, timeout=DELAI)
        self.assertEqual(r.returncode, 0)
        self.assertEqual(lire_png(self.chemin("w.png")), lire_png(self.chemin("h.png")))
        self.assertEqual(self.lu("w.tsv"), self.lu("h.tsv"))


    def test_the_heat_map_and_the_tracks_are_whole_after_a_move_of_the_timeline(self):
        self.lancer_ici("--seed", "7", "--scale", "1", "--paused")
        self.entrer_nombre("100")
        self.attendre_titre(r" - paused$")
        self.x.touches("ctrl+h", "ctrl+t")

        def monde():
            im = self.x.image(self.w)
            return im is not None and au_dessus_de_la_bande(im.recadree(0, 0, 640, 480))
        # Seen as the run went (from its first cycle), then gone back and forth to it.
        self.x.touches("ctrl+g")
        self.x.taper(self.w, "400")
        self.x.touches("Return")
        attendre(lambda: self.cycle() == 400 and self.titre().endswith(" - paused"), "cycle 400")
        vu = attendre(monde, "the world of cycle 400")
        for loin in ("Left", "Home", "shift+Prior"):
            self.x.touches(loin)
            attendre(lambda: self.cycle() not in (None, 400), "away from 400 by " + loin)
            self.x.touches("End")
            attendre(lambda: self.cycle() == 400 and monde() == vu, "the overlays of cycle 400 after " + loin)


class Session(Explorer):
    """Two runs in one window, each recorded in a file of its own."""

    def test_a_session_of_two_runs_is_recorded_and_both_replay(self):
        self.lancer_ici("--seed", "7", "--scale", "1", "--cycles", "60", "--speed", "0", "--record",
                        self.chemin("s.rep"))
        self.entrer_nombre("25")
        self.attendre_titre(r" - ended: ")
        self.x.taper(self.w, "s")
        self.attendre_titre(r"number of ants\?$")
        self.entrer_nombre("10")
        self.attendre_titre(r"^fourmiliere - 10 ants - seed 7 - cycle 60 - .* - ended: ")
        self.x.touches("q")
        self.verifier_statut(0)
        self.assertIn(b"run 2 is recorded in %s (run 1 in %s)" % (self.chemin("s-2.rep").encode(),
                                                                  self.chemin("s.rep").encode()), self.lu("stderr"))
        for nom, fourmis in (("s.rep", 25), ("s-2.rep", 10)):
            with self.subTest(rejeu=nom):
                r = subprocess.run([EXE, "--headless", "--replay", self.chemin(nom), "--snapshot", self.chemin("p.png")],
                                   stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=DELAI)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(lire_png(self.chemin("p.png")), self.headless(60, "", fourmis))
        # The second, in the window.
        self.arreter()
        self.lancer_ici("--replay", self.chemin("s-2.rep"), "--scale", "1", "--speed", "0")
        self.attendre_titre(r"^fourmiliere - 10 ants - seed 7 - cycle 60 - .* - ended: ")
        self.x.touches("F4")
        attendre(lambda: self.image() == self.headless(60, "", 10), "the second run's last picture")
        self.x.touches("q")
        self.verifier_statut(0)


if __name__ == "__main__":
    unittest.main()
