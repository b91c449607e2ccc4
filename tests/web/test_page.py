#!/usr/bin/env python3
"""The browser page as a user has it (page_outils.py): the address, the
number typed, the colony's keys, replays; the canvas's pixels against what
the native program draws for the same run.

    FOURMILIERE_EXE=build/fourmiliere FOURMILIERE_WEB=build-web python3 test_page.py -v [Group]
"""

import os
import re
import sys
import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_outils import EXE, Page, attendre, tenir  # noqa: E402
from test_fenetre import BLEU, REFUS, ROUGE, ecran_de_saisie, refuser_lignes  # noqa: E402


class Adresse(Page):
    """The address gives the run: the page draws the native program's pixels."""

    def test_the_runs_of_the_address_give_the_native_pixels(self):
        courses = [
            ("7", "200", "300", None),
            ("0", "1", "2000", None),
            ("31337", "999", "60", "5:1:a,5:1:x,5:2:y,5:3:r"),
            ("65535", "25", "400", "3:5:a,3:5:x,3:6:r,40:1:f"),
        ]
        for graine, fourmis, cycles, touches in courses:
            with self.subTest(graine=graine, fourmis=fourmis, touches=touches):
                requete = {"seed": graine, "ants": fourmis, "cycles": cycles, "speed": "0"}
                options = ["--seed", graine, "--cycles", cycles]
                if touches:
                    requete["keys"] = touches
                    options += ["--keys", touches]
                self.ouvrir(urllib.parse.urlencode(requete))
                self.assertEqual(self.attendre_fin(), 0)
                self.assertMemeImage(self.image(), self.natif_image(fourmis, *options))
                fin = 40 if touches and touches.endswith("40:1:f") else int(cycles)
                self.assertRegex(self.etat(), r"^fourmiliere - %s ants? - seed %s - cycle %d - unpaced - ended: "
                                 r"n new run, s same seed$" % (fourmis, graine, fin))
                self.assertEqual(self.lien(), requete)

    def test_the_parameters_of_the_address_give_the_native_run_and_stay_in_the_link(self):
        requete = {"seed": "7", "ants": "80", "crumbs": "900", "rest": "5", "cycles": "600", "speed": "0"}
        self.ouvrir(urllib.parse.urlencode(requete))
        self.assertEqual(self.attendre_fin(), 0)
        self.assertMemeImage(self.image(), self.natif_image("80", "--seed", "7", "--cycles", "600", "--set", "rest=5",
                                                            "--set", "crumbs=900"))
        # Named in the table's order, after the seed.
        self.assertRegex(self.etat(), r"^fourmiliere - 80 ants - seed 7 - rest=5 crumbs=900 - cycle 600 - ")
        self.assertEqual(self.lien(), requete)

    def test_a_bad_address_says_which_value_and_why_and_runs_nothing(self):
        cas = [
            ("seed=70000&ants=5", "seed must be a whole number from 0 to 65535, not '70000'"),
            ("seed=abc", "seed must be a whole number from 0 to 65535, not 'abc'"),
            ("seed=7x", "seed must be a whole number from 0 to 65535, not '7x'"),
            ("ants=5&keys=3:1", "keys: keystroke 1 is not of the form cycle:slot:key"),
            ("ants=5&cycles=0", "cycles must be a whole number from 1, not '0'"),
            ("ants=25%00", "ants holds a NUL byte (%00), which no value has"),
            ("seed=7%00", "seed holds a NUL byte"),
            ("seed=7&ants=5&seed=8", "seed is given twice ('7' and '8'): give it once"),
            ("sed=7", "the address has no value named 'sed'"),
            ("ants=%zz", "ants has a % not followed by two hexadecimal digits"),
            ("speed=fast", "speed must be a whole number of cycles a second from 0, not 'fast'"),
            ("replay=fourmiliere-replay%201%0A", "replay: "),
            ("seed=1&replay=x", "replay: not a replay file"),
        ]
        for requete, message in cas:
            with self.subTest(requete=requete):
                self.ouvrir(requete)
                self.assertEqual(self.attendre_fin(), 2)
                erreur = self.element("erreur-adresse")
                self.assertTrue(erreur.is_displayed())
                self.assertIn(message, erreur.text)
                # One line, and a way to the defaults.
                self.assertEqual(len(erreur.text.splitlines()), 1, erreur.text)
                defaut = erreur.find_element("tag name", "a")
                self.assertEqual(urllib.parse.urlparse(defaut.get_attribute("href")).query, "")
                self.assertEqual(self.message(), "")
                self.assertRegex(self.etat(), r"this address gives no run")
        # The defaults start the entry.
        self.element("erreur-adresse").find_element("tag name", "a").click()
        attendre(lambda: self.js("return window.fourmiliere && window.fourmiliere.phase") == "saisie",
                 "the entry of the defaults")

    def test_a_replay_in_the_address_cannot_go_with_a_seed(self):
        chemin = self.garder("r.txt", fourmis=5, options=["--seed", "3", "--cycles", "20"])
        with open(chemin) as f:
            texte = f.read()
        self.ouvrir("replay=" + urllib.parse.quote(texte, safe="") + "&ants=5")
        self.assertEqual(self.attendre_fin(), 2)
        self.assertIn("replay gives its run's seed, ants, keys, parameters, changes and end: ants cannot go with it",
                      self.element("erreur-adresse").text)


class Saisie(Page):
    """The number of ants typed on the text screen, as in the window; or in the page's field."""

    def test_a_refused_number_is_asked_again_then_the_world_appears(self):
        self.ouvrir("seed=11&cycles=40&speed=0")
        ecran = ecran_de_saisie()
        self.attendre_texte(ecran, (3, 42), "the entry screen")
        self.assertIn("number of ants?", self.etat())
        refuse = ecran_de_saisie().ecrire(5, 1, REFUS).ecrire(3, 42, b" " * 38, ROUGE, BLEU)
        self.taper("abc")
        self.attendre_texte(ecran_de_saisie().ecrire(3, 42, b"abc"), (3, 45), "the echo of abc")
        self.taper(Keys.ENTER)
        self.attendre_texte(refuse, (3, 42), "abc refused and asked again")
        self.taper("27" + Keys.BACKSPACE + "5" + Keys.ENTER)
        self.attendre_texte(refuse.ecrire(3, 42, b"25").ecrire(3, 50, b" 25 "), None, "25 taken")
        self.assertEqual(self.attendre_fin(), 0)
        self.assertMemeImage(self.image(), self.natif_image(25, "--seed", "11", "--cycles", "40"))
        self.assertEqual(self.lien(), {"seed": "11", "ants": "25", "cycles": "40", "speed": "0"})

    def test_the_lines_the_window_refuses_are_refused(self):
        # The window's lines and screens: a key typed past the row is kept
        # unseen, and judged with the line.
        self.ouvrir("seed=13&cycles=5&speed=0")
        self.attendre_texte(ecran_de_saisie(), (3, 42), "the entry screen")
        refuse = refuser_lignes(self, self.taper, lambda: self.taper(Keys.ENTER))
        self.taper("3" + Keys.ENTER)
        self.attendre_texte(refuse.ecrire(3, 42, b"3").ecrire(3, 50, b" 3 "), None, "3 taken")
        self.assertEqual(self.attendre_fin(), 0)
        self.assertMemeImage(self.image(), self.natif_image(3, "--seed", "13", "--cycles", "5"))

    def test_a_refused_number_in_the_address_shows_the_refusal_once(self):
        self.ouvrir("seed=2&ants=1000&cycles=3&speed=0")
        refuse = ecran_de_saisie().ecrire(5, 1, REFUS).ecrire(3, 42, b" " * 38, ROUGE, BLEU)
        self.attendre_texte(refuse, (3, 42), "the address's 1000 refused")
        # The refusal is the screen's, subtitled; nothing piles up under it.
        for ligne in ["abc", "0"]:
            # Its echo first, so that the refusal waited for is this line's.
            tape = ecran_de_saisie()
            tape.cellules = [list(r) for r in refuse.cellules]
            self.taper(ligne)
            self.attendre_texte(tape.ecrire(3, 42, ligne.encode()), (3, 42 + len(ligne)), "the echo of %s" % ligne)
            self.taper(Keys.ENTER)
            self.attendre_texte(refuse, (3, 42), "%s refused" % ligne)
        self.assertEqual(self.message(), "")
        sous_titres = self.element("sous-titres").text
        self.assertEqual(sous_titres.count("Number refused: type a whole number from 1 to 999."), 1, sous_titres)
        self.taper("4" + Keys.ENTER)
        self.assertEqual(self.attendre_fin(), 0)
        self.assertMemeImage(self.image(), self.natif_image(4, "--seed", "2", "--cycles", "3"))

    def test_the_screens_french_is_subtitled_in_english_beside_it(self):
        self.ouvrir("seed=3&cycles=5&speed=0")
        self.attendre_texte(ecran_de_saisie(), (3, 42), "the entry screen")
        sous_titres = self.element("sous-titres")
        self.assertEqual(sous_titres.text.splitlines(),
                         ["Simulation of an ant colony.", "Simulation d'une fourmilière.",
                          "Number of ants for this simulation:", "Nombre de fourmi pour cette simulation :"])
        self.assertEqual(sous_titres.find_element("css selector", "[lang=fr]").text, "Simulation d'une fourmilière.")
        # Beside the canvas, not over it.
        ecran, texte = (self.element(i).rect for i in ("ecran", "sous-titres"))
        self.assertGreaterEqual(texte["x"], ecran["x"] + ecran["width"] - 1)
        self.taper("x" + Keys.ENTER)
        attendre(lambda: "Number refused" in sous_titres.text, "the refusal subtitled")
        self.taper("9" + Keys.ENTER)
        self.assertEqual(self.attendre_fin(), 0)
        self.assertFalse(sous_titres.is_displayed())

    def test_the_field_gives_the_same_run_as_the_screen(self):
        # Typed on the screen, then given by the fields: the same pixels.
        self.ouvrir("cycles=60&speed=0")
        self.element("graine").send_keys("321")
        self.element("fourmis").send_keys("40" + Keys.ENTER)
        self.assertEqual(self.attendre_fin(), 0)
        self.assertMemeImage(self.image(), self.natif_image(40, "--seed", "321", "--cycles", "60"))
        self.assertEqual(self.lien(), {"seed": "321", "ants": "40", "cycles": "60", "speed": "0"})


class Clavier(Page):
    """Keys typed during the run: the colony's keyboard, and a link that replays them."""

    def rejouer(self):
        """The native run of the page's link gives the canvas."""
        lien = self.lien()
        self.assertNotIn("cycles", lien)
        options = ["--seed", lien["seed"], "--cycles", "1000000000"]
        if "keys" in lien:
            options += ["--keys", lien["keys"]]
        self.assertMemeImage(self.image(), self.natif_image(lien["ants"], *options))
        return lien

    def test_the_pace_keys_and_f_reach_the_colony_and_the_link(self):
        self.ouvrir("seed=5&ants=30")
        self.attendre_etat(r"- cycle ([2-9]\d|\d{3,}) - 200 cycles/s - running$")
        # + and - change the pace on the way, and are keys of the colony.
        # Each key in the link before the next.
        self.taper("+")
        self.attendre_etat(r"- 500 cycles/s - running$")
        attendre(lambda: len(self.lien().get("keys", "").split(",")) == 1, "+ in the link")
        self.taper("--")
        self.attendre_etat(r"- 100 cycles/s - running$")
        attendre(lambda: len(self.lien().get("keys", "").split(",")) == 3, "- and - in the link")
        self.taper("f")
        self.assertEqual(self.attendre_fin(), 0)
        fin = int(re.search(r"cycle (\d+) - 100 cycles/s - ended", self.etat()).group(1))
        touches = self.rejouer()["keys"].split(",")
        self.assertEqual([t[-1] for t in touches], list("+--f"))
        # f stops the run at the end of the cycle it waited in.
        self.assertEqual(touches[-1], "%d:1:f" % fin)

    def test_step_by_step_each_key_lets_one_slot_go_on(self):
        self.ouvrir("seed=4&ants=10&speed=50")
        self.attendre_etat(r"- cycle [1-9]\d* - 50 cycles/s - running$")
        self.taper("a")
        case = int(self.attendre_etat(r"step by step, ant (\d+)$").group(1))
        for _ in range(3):
            self.taper("x")
            case = case % 10 + 1
            # The next wait shown: the keys pressed together with the last
            # one were taken, the next key is a step of its own.
            self.attendre_etat(r"step by step, ant %d$" % case)
        # Two keys together: the first lets the slot go on, the second is the
        # new key, and f stops the run.
        self.taper("xf")
        self.assertEqual(self.attendre_fin(), 0)
        self.assertRegex(self.etat(), r"ended")
        # The same key at slots in a row is written once, C:S:K*N.
        touches = [m.group(1) * int(m.group(2) or 1)
                   for m in re.finditer(r"\d+:\d+:(.)(?:\*(\d+))?(?:,|$)", self.rejouer()["keys"])]
        self.assertEqual("".join(touches), "axxxxf")

    def test_keys_reach_the_colony_only_from_the_picture(self):
        self.ouvrir("seed=8&ants=20")
        self.attendre_etat(r"- running$")
        # The link and the fields keep their keys: Enter, Space and f there
        # go nowhere near the colony.
        for ident, touches in [("lien", " f" + Keys.SPACE), ("fichier-rejeu", Keys.SPACE + "f"),
                               ("vitesse", "f"), ("fourmis", "af")]:
            with self.subTest(focus=ident):
                self.js("arguments[0].focus()", self.element(ident))
                ActionChains(self.navigateur).send_keys(touches).perform()
                tenir(lambda: re.search(r"- running$", self.etat()) and "keys" not in self.lien(),
                      "no key for the colony", 0.3)
        self.element("fourmis").clear()
        # The picture, or nothing, has the focus: they are the colony's.
        self.js("document.activeElement.blur()")
        ActionChains(self.navigateur).send_keys("a").perform()
        self.attendre_etat(r"step by step, ant 1$")
        self.assertEqual([t[-1] for t in self.lien()["keys"].split(",")], ["a"])


class Rejeu(Page):
    """A run kept by --record, opened on the page: the native replay's pixels."""

    def test_a_kept_run_opened_on_the_page_gives_the_native_replay(self):
        fichiers = [
            self.garder("stop.txt", fourmis=25, options=["--seed", "7", "--cycles", "3000", "--keys",
                                                         "3:5:a,3:5:x,3:6:r,40:1:f"]),
            self.garder("cycles.txt", fourmis=200, options=["--seed", "65535", "--cycles", "150"]),
            # A window closed while the colony waited in step mode at slot 1.
            self.garder("closed.txt", "fourmiliere-replay 1\nseed 9\nants 10\nkey 12:1:a\nend closed 12:1\n"),
        ]
        self.ouvrir("seed=1&ants=1&cycles=1&speed=0")
        self.attendre_fin()
        for chemin in fichiers:
            with self.subTest(fichier=os.path.basename(chemin)):
                self.ouvrir_rejeu(chemin)
                self.assertEqual(self.attendre_fin(), 0)
                natif = self.natif(None, "--replay", chemin)
                self.assertEqual(natif.returncode, 0)
                self.assertMemeImage(self.image(), self.natif_image(None, "--replay", chemin))
                self.assertRegex(self.etat(), r" - unpaced - ended")

    def test_a_replay_saved_at_any_moment_ends_on_the_picture_shown(self):
        # Paused and in a step-mode wait the picture stays: the replay of the
        # file saved then, on the page at its pace and natively, ends on it.
        # Running, the page's replay ends where the native one does.
        self.ouvrir("seed=7&ants=25")
        self.attendre_etat(r"cycle [1-9]\d\d")
        moments = []
        for moment in ("paused", "step by step", "running"):
            if moment == "paused":
                self.cliquer("basculer")
                self.attendre_etat(r" - paused$")
            elif moment == "step by step":
                self.cliquer("basculer")
                self.taper("a")
                self.attendre_etat(r"step by step, ant 1$")
                self.taper("b")
                self.attendre_etat(r"step by step, ant 2$")
            else:
                self.cliquer("basculer")
                self.attendre_etat(r" - running$")
            vue = self.image() if moment != "running" else None
            _, octets = self.telecharge("telecharger-rejeu")
            chemin = self.chemin("%d.txt" % len(moments))
            with open(chemin, "wb") as f:
                f.write(octets)
            moments.append((moment, vue, chemin))
        for moment, vue, chemin in moments:
            with self.subTest(moment=moment):
                natif = self.natif_image(None, "--replay", chemin)
                if vue is not None:
                    # In step mode, the mark of the slot that waits is drawn over the world.
                    autres = [(x, y) for x, y in vue.differences(natif) if vue.px(x, y) != 14]
                    self.assertEqual(autres, [], "%d pixels differ besides the step-mode mark" % len(autres))
                self.ouvrir_rejeu(chemin)
                self.assertEqual(self.attendre_fin(), 0)
                self.assertMemeImage(self.image(), natif)

    def test_a_replay_of_a_world_is_refused_since_the_page_has_none(self):
        chemin = self.garder("monde.txt", "fourmiliere-replay 1\nseed 9\nants 10\nworld 0123abcd\nend cycles 5\n")
        self.ouvrir("seed=1&ants=3&cycles=50&speed=0")
        self.attendre_fin()
        self.element("fichier-rejeu").send_keys(chemin)
        attendre(lambda: "a world of its own" in self.message(), "the refusal")

    def test_a_damaged_replay_is_refused_and_the_run_goes_on(self):
        chemin = self.garder("r.txt", fourmis=5, options=["--seed", "3", "--cycles", "20"])
        with open(chemin) as f:
            texte = f.read()
        with open(chemin, "w") as f:
            f.write(texte.replace("ants 5", "ants 6"))
        self.ouvrir("seed=1&ants=3&cycles=50&speed=0")
        self.attendre_fin()
        n = self.courses()
        self.element("fichier-rejeu").send_keys(chemin)
        attendre(lambda: self.message().startswith("replay: "), "the refusal")
        self.assertEqual(self.courses(), n)
        self.assertEqual(self.lien()["ants"], "3")

    def test_a_replay_that_runs_out_of_keys_says_so_as_the_native_program(self):
        # A session whose end the program does not reach: step mode, and the
        # file has no key left for it.
        chemin = self.garder("court.txt", "fourmiliere-replay 1\nseed 4\nants 6\nkey 3:2:a\nend cycles 9\n")
        natif = self.natif(None, "--replay", chemin)
        self.assertEqual(natif.returncode, 1)
        attendu = natif.stderr.decode().strip().splitlines()[-1]
        self.ouvrir("seed=1&ants=1&cycles=1&speed=0")
        self.attendre_fin()
        self.ouvrir_rejeu(chemin)
        self.assertEqual(self.attendre_fin(), 1)
        self.assertEqual(self.message(), attendu)
        self.assertMemeImage(self.image(), self.natif_image(None, "--replay", chemin))
        self.assertRegex(self.etat(), r" - ended: n new run")
        # And the page goes on: a new run.
        self.taper("n")
        attendre(lambda: self.js("return window.fourmiliere.phase") == "saisie", "a new run")

    def test_a_replay_that_does_not_end_as_its_session_says_so(self):
        chemin = self.garder("autre.txt", "fourmiliere-replay 1\nseed 4\nants 6\nkey 3:2:f\nend cycles 9\n")
        natif = self.natif(None, "--replay", chemin)
        self.assertEqual(natif.returncode, 1)
        self.ouvrir("seed=1&ants=1&cycles=1&speed=0")
        self.attendre_fin()
        self.ouvrir_rejeu(chemin)
        self.attendre_fin()
        self.assertEqual(self.message(), natif.stderr.decode().strip().splitlines()[-1])


if __name__ == "__main__":
    unittest.main()
