#!/usr/bin/env python3
"""The browser page as a user has it: Debian's Chromium, headless, loads it
from a local server, is typed at, and the canvas's pixels are compared with
what the native program draws for the same run.

    FOURMILIERE_EXE=build/fourmiliere FOURMILIERE_WEB=build-web python3 test_page.py -v [Group]
"""

import base64
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

# The window's tests hold what the text screen and the pictures must be.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fenetre"))
from ecran_x import DELAI, INDICE, HORS_PALETTE, Echec, Image, attendre  # noqa: E402
from test_fenetre import BLEU, REFUS, ROUGE, TexteAttendu, ecran_de_saisie, lire_png, refuser_lignes  # noqa: E402

EXE = os.environ.get("FOURMILIERE_EXE", "fourmiliere")
WEB = os.environ.get("FOURMILIERE_WEB", "build-web")
CHROMIUM = os.environ.get("FOURMILIERE_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("FOURMILIERE_CHROMEDRIVER", "/usr/bin/chromedriver")


class Silencieux(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Page(unittest.TestCase):
    """One local server and one browser for a group; a page loaded afresh by each test."""

    @classmethod
    def setUpClass(cls):
        cls.serveur = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Silencieux, directory=WEB))
        threading.Thread(target=cls.serveur.serve_forever, daemon=True).start()
        cls.profil = tempfile.mkdtemp(prefix="fourmiliere-chromium-")
        o = webdriver.ChromeOptions()
        o.binary_location = CHROMIUM
        for a in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-size=1400,1300", "--user-data-dir=" + cls.profil):
            o.add_argument(a)
        if os.geteuid() == 0:
            o.add_argument("--no-sandbox")
        cls.navigateur = webdriver.Chrome(service=Service(CHROMEDRIVER), options=o)

    @classmethod
    def tearDownClass(cls):
        cls.navigateur.quit()
        cls.serveur.shutdown()
        cls.serveur.server_close()
        shutil.rmtree(cls.profil, True)

    def setUp(self):
        self.dossier = tempfile.mkdtemp(prefix="fourmiliere-page-")
        self.addCleanup(shutil.rmtree, self.dossier, True)

    def ouvrir(self, requete=""):
        port = self.serveur.server_address[1]
        self.navigateur.get("http://127.0.0.1:%d/index.html%s" % (port, "?" + requete if requete else ""))
        attendre(lambda: self.js("return !!(window.fourmiliere && (window.fourmiliere.texteEtat || "
                                 "window.fourmiliere.fini))"), "the page to start")

    def js(self, code):
        return self.navigateur.execute_script(code)

    def etat(self):
        return self.js("return window.fourmiliere.texteEtat")

    def attendre_etat(self, motif):
        return attendre(lambda: re.search(motif, self.etat()),
                        "a status matching %r (it is %r)" % (motif, self.etat()))

    def attendre_fin(self):
        attendre(lambda: self.js("return window.fourmiliere.fini"), "the run to end (status %r)" % self.etat())
        return self.js("return window.fourmiliere.statut")

    def image(self):
        """The canvas as colour codes."""
        largeur, hauteur, rgba = self.js("""
            const c = document.getElementById('ecran');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
            return [c.width, c.height, btoa(s)];""")
        p = base64.b64decode(rgba)
        return Image(largeur, hauteur, bytes(INDICE.get((p[i] << 16) | (p[i + 1] << 8) | p[i + 2], HORS_PALETTE)
                                             for i in range(0, 4 * largeur * hauteur, 4)))

    def taper(self, texte):
        self.navigateur.find_element(By.TAG_NAME, "body").send_keys(texte)

    def lien(self):
        return urllib.parse.parse_qs(urllib.parse.urlparse(
            self.navigateur.find_element(By.ID, "lien").get_attribute("href")).query)

    def natif(self, fourmis, *options):
        """The native headless snapshot of a run."""
        png = os.path.join(self.dossier, "natif.png")
        subprocess.run([EXE, "--headless", *options, "--snapshot", png], input=("%s\n" % fourmis).encode(),
                       check=True, capture_output=True, timeout=120)
        return lire_png(png)

    def assertMemeImage(self, vue, attendue):
        self.assertEqual((vue.largeur, vue.hauteur), (attendue.largeur, attendue.hauteur))
        d = vue.differences(attendue)
        self.assertEqual(d, [], "%d pixels differ, first at %s" % (len(d), d[:5]))

    def attendre_texte(self, attendu, curseur, quoi):
        """The text screen `attendu`, with the cursor at `curseur` on or off (it blinks)."""
        images = [attendu.image()] + ([attendu.image(curseur)] if curseur else [])
        dernier = []

        def vu():
            im = self.image()
            dernier[:] = [im]
            return im in images
        try:
            attendre(vu, quoi)
        except Echec:
            if dernier and (dernier[0].largeur, dernier[0].hauteur) == (640, 400):
                d = dernier[0].differences(images[0])
                raise Echec("waited for %s: %d pixels differ, first at %s" % (quoi, len(d), d[:5]))
            raise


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
                self.assertMemeImage(self.image(), self.natif(fourmis, *options))
                fin = 40 if touches and touches.endswith("40:1:f") else int(cycles)
                self.assertRegex(self.etat(), r"^fourmiliere - %s ants? - seed %s - cycle %d - unpaced - ended$"
                                 % (fourmis, graine, fin))
                self.assertEqual(self.lien(), {k: [v] for k, v in requete.items()})

    def test_the_parameters_of_the_address_give_the_native_run_and_stay_in_the_link(self):
        requete = {"seed": "7", "ants": "80", "crumbs": "900", "rest": "5", "cycles": "600", "speed": "0"}
        self.ouvrir(urllib.parse.urlencode(requete))
        self.assertEqual(self.attendre_fin(), 0)
        self.assertMemeImage(self.image(), self.natif("80", "--seed", "7", "--cycles", "600", "--set", "rest=5",
                                                      "--set", "crumbs=900"))
        # Named in the table's order, after the seed.
        self.assertRegex(self.etat(), r"^fourmiliere - 80 ants - seed 7 - rest=5 crumbs=900 - cycle 600 - ")
        self.assertEqual(self.lien(), {k: [v] for k, v in requete.items()})

    def test_the_canvas_is_scaled_by_a_whole_factor(self):
        self.ouvrir("seed=3&ants=10&cycles=5&speed=0")
        self.attendre_fin()
        largeur, hauteur = self.js("""const c = document.getElementById('ecran');
            return [c.getBoundingClientRect().width, c.getBoundingClientRect().height];""")
        self.assertEqual(largeur % 640, 0)
        self.assertEqual(largeur / 640, hauteur / 480)
        self.assertGreaterEqual(largeur, 1280)  # the 1400-pixel-wide page fits twice the screen

    def test_a_bad_address_says_why_and_runs_nothing(self):
        for requete, message in [("seed=70000&ants=5", "seed must be a whole number from 0 to 65535, not '70000'"),
                                 ("ants=5&keys=3:1", "keys: keystroke 1 is not of the form cycle:slot:key"),
                                 ("ants=5&cycles=0", "cycles must be a whole number from 1, not '0'"),
                                 ("ants=5&rest=99999", "rest must be a whole number from 0 to 32767, not '99999'")]:
            with self.subTest(requete=requete):
                self.ouvrir(requete)
                self.assertEqual(self.attendre_fin(), 2)
                self.assertIn(message, self.navigateur.find_element(By.ID, "messages").text)


class Saisie(Page):
    """The number of ants typed on the text screen, as in the window."""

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
        self.assertMemeImage(self.image(), self.natif(25, "--seed", "11", "--cycles", "40"))
        self.assertEqual(self.lien(), {"seed": ["11"], "ants": ["25"], "cycles": ["40"], "speed": ["0"]})

    def test_the_lines_the_window_refuses_are_refused(self):
        # The window's lines and screens: a key typed past the row is kept
        # unseen, and judged with the line.
        self.ouvrir("seed=13&cycles=5&speed=0")
        self.attendre_texte(ecran_de_saisie(), (3, 42), "the entry screen")
        refuse = refuser_lignes(self, self.taper, lambda: self.taper(Keys.ENTER))
        self.taper("3" + Keys.ENTER)
        self.attendre_texte(refuse.ecrire(3, 42, b"3").ecrire(3, 50, b" 3 "), None, "3 taken")
        self.assertEqual(self.attendre_fin(), 0)
        self.assertMemeImage(self.image(), self.natif(3, "--seed", "13", "--cycles", "5"))

    def test_a_refused_number_in_the_address_shows_the_refusal(self):
        self.ouvrir("seed=2&ants=1000&cycles=3&speed=0")
        self.attendre_texte(ecran_de_saisie().ecrire(5, 1, REFUS).ecrire(3, 42, b" " * 38, ROUGE, BLEU),
                            (3, 42), "the address's 1000 refused")
        self.taper("4" + Keys.ENTER)
        self.assertEqual(self.attendre_fin(), 0)
        self.assertMemeImage(self.image(), self.natif(4, "--seed", "2", "--cycles", "3"))


class Clavier(Page):
    """Keys typed during the run: the colony's keyboard, and a link that replays them."""

    def rejouer(self):
        """The native run of the page's link gives the canvas."""
        lien = self.lien()
        self.assertNotIn("cycles", lien)
        options = ["--seed", lien["seed"][0], "--cycles", "1000000000"]
        if "keys" in lien:
            options += ["--keys", lien["keys"][0]]
        self.assertMemeImage(self.image(), self.natif(lien["ants"][0], *options))
        return lien

    def test_the_pace_keys_and_f_reach_the_colony_and_the_link(self):
        self.ouvrir("seed=5&ants=30")
        self.attendre_etat(r"- cycle ([2-9]\d|\d{3,}) - 200 cycles/s - running$")
        # + and - change the pace on the way, and are keys of the colony.
        self.taper("+")
        self.attendre_etat(r"- 500 cycles/s - running$")
        time.sleep(0.1)
        self.taper("--")
        self.attendre_etat(r"- 100 cycles/s - running$")
        time.sleep(0.1)
        self.taper("f")
        self.assertEqual(self.attendre_fin(), 0)
        fin = int(re.search(r"cycle (\d+) - 100 cycles/s - ended$", self.etat()).group(1))
        touches = self.rejouer()["keys"][0].split(",")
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
            self.attendre_etat(r"step by step, ant %d$" % case)
            time.sleep(0.1)  # apart, so that each key is a step of its own
        # Two keys together: the first lets the slot go on, the second is the
        # new key, and f stops the run.
        self.taper("xf")
        self.assertEqual(self.attendre_fin(), 0)
        self.assertRegex(self.etat(), r"ended$")
        touches = self.rejouer()["keys"][0].split(",")
        self.assertEqual([t[-1] for t in touches], list("axxxxf"))


class Rejeu(Page):
    """A run kept by --record, opened on the page: the native replay's pixels."""

    def garder(self, nom, texte=None, fourmis=None, options=()):
        """A replay file: the native program's record of a run, or `texte`
        with its check line."""
        chemin = os.path.join(self.dossier, nom)
        if texte is None:
            subprocess.run([EXE, "--headless", *options, "--record", chemin], input=b"%d\n" % fourmis,
                           check=True, capture_output=True, timeout=120)
        else:
            with open(chemin, "w") as f:
                f.write(texte + "check %08x\n" % zlib.crc32(texte.encode()))
        return chemin

    def ouvrir_rejeu(self, chemin):
        # Unpaced, which the page keeps for the replay.
        self.ouvrir("seed=1&ants=1&cycles=1&speed=0")
        self.attendre_fin()
        self.navigateur.find_element(By.ID, "fichier-rejeu").send_keys(chemin)
        attendre(lambda: self.navigateur.current_url.endswith("?replay&speed=0"), "the page to load the replay")
        attendre(lambda: self.js("return !!(window.fourmiliere && window.fourmiliere.fini)"),
                 "the replay to end")

    def test_a_kept_run_opened_on_the_page_gives_the_native_replay(self):
        fichiers = [
            self.garder("stop.txt", fourmis=25, options=["--seed", "7", "--cycles", "3000", "--keys",
                                                         "3:5:a,3:5:x,3:6:r,40:1:f"]),
            self.garder("cycles.txt", fourmis=200, options=["--seed", "65535", "--cycles", "150"]),
            # Another model: its parameters are in the file.
            self.garder("modele.txt", fourmis=60, options=["--seed", "3", "--cycles", "500", "--set", "crumbs=700",
                                                           "--set", "exchange=off"]),
            # A window closed while the colony waited in step mode at slot 1.
            self.garder("closed.txt", "fourmiliere-replay 1\nseed 9\nants 10\nkey 12:1:a\nend closed 12:1\n"),
        ]
        for chemin in fichiers:
            with self.subTest(fichier=os.path.basename(chemin)):
                self.ouvrir_rejeu(chemin)
                self.assertEqual(self.js("return window.fourmiliere.statut"), 0)
                png = os.path.join(self.dossier, "natif.png")
                subprocess.run([EXE, "--headless", "--replay", chemin, "--snapshot", png], check=True,
                               capture_output=True, timeout=120)
                self.assertMemeImage(self.image(), lire_png(png))
                self.assertRegex(self.etat(), r" - unpaced - ended$")

    def test_a_replay_of_a_world_is_refused_since_the_page_has_none(self):
        chemin = self.garder("monde.txt", "fourmiliere-replay 1\nseed 9\nants 10\nworld 0123abcd\nend cycles 5\n")
        self.ouvrir_rejeu(chemin)
        self.assertEqual(self.js("return window.fourmiliere.statut"), 2)
        self.assertIn("a world of its own", self.navigateur.find_element(By.ID, "messages").text)

    def test_a_damaged_replay_is_refused(self):
        chemin = self.garder("r.txt", fourmis=5, options=["--seed", "3", "--cycles", "20"])
        with open(chemin) as f:
            texte = f.read()
        with open(chemin, "w") as f:
            f.write(texte.replace("ants 5", "ants 6"))
        self.ouvrir_rejeu(chemin)
        self.assertEqual(self.js("return window.fourmiliere.statut"), 2)
        self.assertIn("replay: ", self.navigateur.find_element(By.ID, "messages").text)


if __name__ == "__main__":
    unittest.main()
