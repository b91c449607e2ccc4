#!/usr/bin/env python3
"""The page's own controls, panel, layout, sharing, access and pace
(page_outils.py), against the native program's runs and outputs.

    FOURMILIERE_EXE=build/fourmiliere FOURMILIERE_WEB=build-web python3 test_page_controles.py -v [Group]
"""

import os
import re
import subprocess
import sys
import time
import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fenetre"))
from page_outils import (BUREAU, EXE, PORTABLE, TELEPHONE, VIEWPORTS, Page, attendre, tenir, lignes_csv,  # noqa: E402
                         lire_png)
from test_panneau import lire_panneau, paires  # noqa: E402

JAUNE = 14  # the marks drawn for people: the followed ant's ring, the step-mode mark
ETATS = {9, 10, 11, 13, 15}


class Commandes(Page):
    """Every control and its key; what they type into the colony replays natively."""

    def touche(self, touche):
        """A key of the page's own (F5, ...) or of the colony, typed on the picture."""
        self.taper(touche)

    def test_every_control_and_its_key(self):
        self.ouvrir("seed=21&ants=12&speed=100")
        self.attendre_etat(r"- cycle [1-9]\d* - 100 cycles/s - running$")
        # Run / pause: the button, Space (while it runs) and F5, back and forth.
        for faire in [lambda: self.cliquer("basculer"), lambda: self.touche(" "), lambda: self.touche(Keys.F5)]:
            faire()
            self.attendre_etat(r" - paused$")
            tenu = self.cycle()
            tenir(lambda: self.cycle() == tenu, "the pause", 0.3)
            faire()
            self.attendre_etat(r" - running$")
        # Step one ant: the button, then its key a, one slot each.
        self.cliquer("pas-fourmi")
        self.attendre_etat(r"step by step, ant 1$")
        self.assertEqual(self.element("basculer").text, "Run")
        cycle = self.cycle()
        self.cliquer("pas-fourmi")
        # Each wait shown: the keys pressed with the last one were taken.
        self.attendre_etat(r"step by step, ant 2$")
        self.touche("a")
        self.attendre_etat(r"step by step, ant 3$")
        # Step one cycle: the button and F9, to the next cycle's first slot.
        self.cliquer("pas-cycle")
        self.attendre_etat(r"cycle %d - .*step by step, ant 1$" % (cycle + 1))
        self.touche(Keys.F9)
        self.attendre_etat(r"cycle %d - .*step by step, ant 1$" % (cycle + 2))
        # F8, as in the window: one slot.
        self.touche(Keys.F8)
        self.attendre_etat(r"cycle %d - .*step by step, ant 2$" % (cycle + 2))
        # Space in step mode is a key of the colony: one slot.
        self.touche(" ")
        self.attendre_etat(r"step by step, ant 2$")
        # Run leaves step mode: the button, and F6.
        self.cliquer("basculer")
        self.attendre_etat(r" - running$")
        self.touche("a")
        self.attendre_etat(r"step by step, ant 1$")
        self.touche(Keys.F6)
        self.attendre_etat(r" - running$")
        # Stop, from step mode too.
        self.touche("a")
        self.attendre_etat(r"step by step, ant 1$")
        self.cliquer("arret")
        self.assertEqual(self.attendre_fin(), 0)
        fin = self.cycle()
        lien, natif = self.rejouer_lien(10**9)
        self.assertMemeImage(self.image(), natif)
        self.assertEqual(lien["keys"].split(",")[-1], "%d:2:f" % fin)

    def test_after_the_end_new_run_and_same_seed(self):
        self.ouvrir("seed=9&ants=15&cycles=30&speed=0")
        self.attendre_fin()
        # The buttons and the keys n and s, each a run of its own.
        for faire, meme in [(lambda: self.cliquer("meme-graine"), True), (lambda: self.taper("s"), True),
                            (lambda: self.taper("n"), False), (lambda: self.cliquer("nouvelle"), False)]:
            precedente, n = self.lien()["seed"], self.courses()
            faire()
            attendre(lambda: self.courses() == n + 1 and self.js("return fourmiliere.phase") == "saisie",
                     "a new run")
            if meme:
                self.assertEqual(self.lien(), {"seed": precedente, "cycles": "30", "speed": "0"})
            else:
                self.assertEqual(self.lien(), {"cycles": "30", "speed": "0"})
            self.taper("15" + Keys.ENTER)
            self.assertEqual(self.attendre_fin(), 0)
            graine = self.lien()["seed"]
            if meme:
                self.assertEqual(graine, precedente)
            self.assertMemeImage(self.image(), self.natif_image(15, "--seed", graine, "--cycles", "30"))

    def test_f12_asks_then_n_or_s_leave_the_run(self):
        self.ouvrir("seed=30&ants=10&speed=50")
        self.attendre_etat(r" - running$")
        self.taper(Keys.F12)
        self.attendre_etat(r"new run\? n new seed, s same seed, other keys go on$")
        tenu = self.cycle()
        tenir(lambda: self.cycle() == tenu, "the question holding the cycles", 0.3)
        # Another key goes on, and is no key of the colony.
        self.taper("a")
        self.attendre_etat(r" - running$")
        self.assertNotIn("keys", self.lien())
        n = self.courses()
        self.taper(Keys.F12)
        self.attendre_etat(r"new run\?")
        self.taper("s")
        attendre(lambda: self.courses() == n + 1, "a new run")
        self.assertEqual(self.lien(), {"seed": "30", "speed": "50"})

    def test_the_pace_slider_shows_the_pace_and_f7_goes_back(self):
        self.ouvrir("seed=6&ants=10&speed=20")
        self.attendre_etat(r" - 20 cycles/s - running$")
        curseur = self.element("vitesse")
        self.assertEqual(curseur.get_attribute("value"), "4")
        # The ladder's 500 (step 8), then unpaced (its last).
        for cran, allure in [(8, "500 cycles/s"), (19, "unpaced")]:
            self.js("arguments[0].value = arguments[1]; arguments[0].dispatchEvent(new Event('input'))", curseur, cran)
            self.attendre_etat(r" - %s" % allure)
            attendre(lambda: self.element("allure").text.startswith(allure), "the slider's pace")
        self.taper(Keys.F7)
        self.attendre_etat(r" - 200 cycles/s - running$")
        attendre(lambda: curseur.get_attribute("value") == "7", "the slider at 200")
        self.taper("-")
        attendre(lambda: curseur.get_attribute("value") == "6", "the slider at 100")
        # The slider is the page's: no key reached the colony but the -.
        self.assertEqual([k[-1] for k in self.lien()["keys"].split(",")], ["-"])


class Panneau(Page):
    """The panel, the colours by state, the ant followed, the step-mode mark."""

    def test_the_panel_shows_the_stats_row_of_the_same_cycle(self):
        natif = self.natif(25, "--seed", "7", "--cycles", "300", sorties=("--stats", "--snapshot"))
        with open(natif.chemins["--stats"], "rb") as f:
            attendu = {k: int(v) for k, v in lignes_csv(f.read())[-1].items()}
        self.assertEqual(attendu["cycle"], 300)
        # The run's totals are the file's own; the panel shows the cycle's counts.
        for total in ("contacts_total", "exchanges_total"):
            del attendu[total]
        self.ouvrir("seed=7&ants=25&cycles=300&speed=0")
        self.attendre_fin()
        texte = lire_panneau(self.image("panneau"), ox=-640)
        vu = paires(texte)
        self.assertEqual({k: vu.get(k) for k in attendu}, attendu, "\n".join(texte))
        self.assertEqual(vu["of"], 25)
        self.assertIn("unpaced", texte[0])
        self.assertMemeImage(self.image(), lire_png(natif.chemins["--snapshot"]))
        # F2 hides it.
        self.taper(Keys.F2)
        attendre(lambda: not self.element("panneau").is_displayed(), "the panel hidden")
        self.assertFalse(self.element("voir-panneau").is_selected())

    def test_the_overlays_and_the_help_go_over_the_world_only(self):
        # Each drawn over the picture, never into the world the ants read:
        # the picture saved stays the native snapshot.
        self.ouvrir("seed=7&ants=200&cycles=600&speed=0")
        self.attendre_fin()
        natif = lire_png(self.natif(200, "--seed", "7", "--cycles", "600").chemins["--snapshot"])
        self.assertMemeImage(self.image(), natif)
        for ident, touche in [("voir-destinations", None), ("voir-couleurs", Keys.F3), ("voir-aide", Keys.F1)]:
            with self.subTest(ident=ident):
                if touche:
                    self.taper(touche)
                else:
                    self.cliquer(ident)
                attendre(lambda: self.element(ident).is_selected(), ident + " ticked")
                attendre(lambda: self.image().differences(natif), "drawn over the world")
                self.assertEqual(self.js("return document.activeElement.id"), "ecran")
                _, png = self.telecharge("telecharger-image")
                chemin = self.chemin("vu.png")
                with open(chemin, "wb") as f:
                    f.write(png)
                self.assertMemeImage(lire_png(chemin), natif)
                if touche:
                    self.taper(touche)
                else:
                    self.cliquer(ident)
                attendre(lambda: not self.element(ident).is_selected(), ident + " unticked")
        attendre(lambda: self.image().differences(natif) == [], "the world alone again")

    def test_the_lines_to_the_destinations_are_the_native_ants_lines(self):
        # Over a finished run, a line from each ant out to its destination,
        # in the colour of its memory, over the ground only, the first ant's
        # where lines cross: drawn here again from the native run's rows.
        self.ouvrir("seed=7&ants=200&cycles=600&speed=0")
        self.attendre_fin()
        fourmis = self.chemin("fourmis.csv")
        natif = self.natif(200, "--seed", "7", "--cycles", "600", "--ants-every", "600", fourmis)
        attendue = bytearray(lire_png(natif.chemins["--snapshot"]).codes)
        with open(fourmis, "rb") as f:
            rangs = [r for r in lignes_csv(f.read()) if r["cycle"] == "600"]
        self.assertEqual(len(rangs), 200)
        for r in rangs:
            if r["state"] == "at_nest":
                continue
            m = int(r["memory"])
            couleur = 8 if m <= 1 else 1 if m < 30 else 9 if m < 50 else 11
            x, y, xd, yd = int(r["x"]), int(r["y"]), int(r["dest_x"]), int(r["dest_y"])
            dx, dy = abs(xd - x), -abs(yd - y)
            sx, sy = (1 if x < xd else -1), (1 if y < yd else -1)
            erreur = dx + dy
            while True:
                if 0 <= x < 640 and 0 <= y < 480 and attendue[y * 640 + x] == 0:
                    attendue[y * 640 + x] = couleur
                if (x, y) == (xd, yd):
                    break
                e2 = 2 * erreur
                if e2 >= dy:
                    erreur += dy
                    x += sx
                if e2 <= dx:
                    erreur += dx
                    y += sy
        self.cliquer("voir-destinations")
        attendre(lambda: self.image().codes == bytes(attendue), "the native ants' lines")

    def fourmis_natives(self, *options, fourmis=30):
        """The native dump of a run: ant -> (x, y, xdes, ydes)."""
        r = self.natif(fourmis, *options, sorties=("--dump",))
        with open(r.chemins["--dump"]) as f:
            rangs = [l.split("\t") for l in f.read().splitlines()[1:]]
        return {int(r[0]): (int(r[1]), int(r[2]), int(r[4]), int(r[5])) for r in rangs}

    def cliquer_monde(self, x, y):
        """A click on world pixel (x, y) of the canvas, wherever it is laid out."""
        ecran = self.element("ecran")
        r = ecran.rect
        ActionChains(self.navigateur).move_to_element_with_offset(
            ecran, (x + 0.5) * r["width"] / 640 - r["width"] / 2, (y + 0.5) * r["height"] / 480 - r["height"] / 2
        ).click().perform()

    def test_a_click_follows_an_ant_with_its_ring_and_its_row(self):
        options = ["--seed", "17", "--cycles", "1500"]
        fourmis = self.fourmis_natives(*options)
        self.ouvrir("seed=17&ants=30&cycles=1500&speed=0")
        self.attendre_fin()
        # An ant alone out of the nest, away from the others.
        num, (x, y, xdes, ydes) = next(
            (i, p) for i, p in fourmis.items()
            if 20 < p[0] < 620 and 20 < p[1] < 430 and abs(p[0] - 320) + abs(p[1] - 225) > 20
            and all(abs(p[0] - q[0]) + abs(p[1] - q[1]) > 12 for j, q in fourmis.items() if j != i))
        self.cliquer_monde(x, y)
        attendre(lambda: "ant %d" % num in "\n".join(lire_panneau(self.image("panneau"), ox=-640)), "the ant followed")
        texte = lire_panneau(self.image("panneau"), ox=-640)
        vu = paires(texte[24:27])
        self.assertEqual((vu["x"], vu["y"]), (x, y), "\n".join(texte))
        im = self.image()
        self.assertEqual(im.px(x + 4, y), JAUNE)
        self.assertEqual(im.px(x - 4, y), JAUNE)
        self.assertEqual(im.px(x, y), 15)
        # Colours by state (F3): every ant in one of the five, and the legend.
        self.taper(Keys.F3)
        attendre(lambda: "colours by state: on" in "\n".join(lire_panneau(self.image("panneau"), ox=-640)),
                 "the colours on")
        im = self.image()
        # Each ant in the colour of its state (in the nest's ring it is not
        # drawn, and the followed one's marker may cover one).
        couleurs = {im.px(p[0], p[1]) for p in fourmis.values() if 0 <= p[0] < 640 and 0 <= p[1] < 480
                    and im.px(p[0], p[1]) not in (0, 8) and abs(p[0] - xdes) + abs(p[1] - ydes) > 6}
        self.assertTrue(couleurs <= ETATS and couleurs - {15}, couleurs)
        self.assertTrue(self.element("voir-couleurs").is_selected())
        # The ground lets it go.
        self.cliquer_monde(100, 470)
        attendre(lambda: "click an ant to follow it" in "\n".join(lire_panneau(self.image("panneau"), ox=-640)),
                 "the ant let go")

    def test_the_ant_a_step_mode_wait_holds_up_is_marked(self):
        self.ouvrir("seed=3&ants=8&keys=60:1:a")
        self.attendre_etat(r"step by step, ant 1$")
        anneau = {(dx, dy) for dx in range(-2, 3) for dy in range(-2, 3) if max(abs(dx), abs(dy)) == 2}
        for case in range(1, 5):
            # Where the slot's ant stands: the native replay of the page's
            # run as it stands, closed in this wait.
            _, rejeu = self.telecharge("telecharger-rejeu")
            chemin = self.chemin("r%d.txt" % case)
            with open(chemin, "wb") as f:
                f.write(rejeu)
            self.assertIn(b"\nend closed 60:%d\n" % case, rejeu)
            x, y = self.fourmis_natives("--replay", chemin, fourmis=None)[case][:2]
            im = self.image()
            jaunes = {(px - x, py - y) for py in range(480) for px in range(640) if im.px(px, py) == JAUNE}
            self.assertEqual(jaunes, anneau)
            self.taper("x")
            self.attendre_etat(r"step by step, ant %d$" % (case + 1))


class Modele(Page):
    """The model panel as the page's own controls, and the paused start: each
    change asked as the window's panel asks it, shown, in the link, and
    replayed natively byte for byte."""

    def parametres(self):
        """The colony's parameters as the native program lists them: name -> (default, min, max)."""
        sortie = subprocess.run([EXE, "parameters"], capture_output=True, check=True, text=True).stdout
        t = {}
        for l in sortie.splitlines():
            m = re.match(r"([a-z_]+) +(\w+) +(\w+)(?: \.\.\.|,) (\w+) ", l)
            if m:
                t[m.group(1)] = m.group(2, 3, 4)
        return t

    def rangees(self):
        """Each row of the Model group: name -> [value, mark, tag]."""
        return {n: [v, m, t] for n, v, m, t in self.js("""
            return [...document.querySelectorAll('#modele-rangees .rangee')].map((d) => {
                const n = d.querySelector('.nom').firstChild.textContent;
                const c = document.getElementById('modele-' + n);
                return [n, c.type === 'checkbox' ? (c.checked ? 'on' : 'off') : c.value,
                        d.querySelector('.marque').textContent, d.querySelector('.etiquette').textContent];
            });""")}

    def champ(self, nom, texte):
        """`texte` typed in a row's field, then Enter."""
        c = self.element("modele-" + nom)
        c.click()
        c.send_keys(Keys.CONTROL + "a")
        c.send_keys(texte + Keys.ENTER)

    def lien_entier(self):
        return urllib.parse.parse_qs(urllib.parse.urlparse(self.navigateur.current_url).query)

    def changements(self):
        return urllib.parse.parse_qs(urllib.parse.urlparse(self.navigateur.current_url).query).get("change", [])

    def test_every_row_is_a_control_whose_change_acts_at_the_cycles_end(self):
        self.ouvrir("seed=7&ants=25&speed=50")
        self.attendre_etat(r" - running$")
        # One row for the ants, the seed and each parameter, in the table's
        # order, at its value, unmarked.
        table = self.parametres()
        attendre(lambda: list(self.rangees()) == ["ants", "seed"] + list(table), "the rows")
        r = self.rangees()
        self.assertEqual(r["ants"], ["25", "", ""])
        self.assertEqual(r["seed"], ["7", "", ""])
        for nom, (defaut, lo, hi) in table.items():
            self.assertEqual(r[nom], [defaut, "", ""], nom)
            if defaut not in ("on", "off"):
                self.assertEqual((self.element("modele-" + nom).get_attribute("type"),
                                  self.element("curseur-" + nom).get_attribute("type")), ("text", "range"))
        # A value typed: asked at the end of the cycle going on, on the status
        # line and in the link; the digits and Enter never reach the colony.
        self.champ("rest", "10")
        m = self.attendre_etat(r"rest=10 at the end of cycle (\d+)")
        c1 = int(m.group(1))
        attendre(lambda: "%d:rest=10" % c1 in self.changements(), "the change in the link")
        attendre(lambda: self.rangees()["rest"] == ["10", "*", ""], "rest marked, taken")
        attendre(lambda: "rest=10" in self.element("modele-texte").text, "the model in force beside the controls")
        self.assertNotIn("keys", self.lien())
        # A switch turned with the pointer.
        self.element("modele-exchange").click()
        c2 = int(self.attendre_etat(r"exchange=off at the end of cycle (\d+)").group(1))
        attendre(lambda: "%d:exchange=off" % c2 in self.changements(), "the switch in the link")
        attendre(lambda: self.js("return document.activeElement.id") == "ecran", "the keys back to the world")
        # A slider stepped with the keys: the next value up.
        curseur = self.element("curseur-memory_loss")
        self.js("arguments[0].focus()", curseur)
        ActionChains(self.navigateur).send_keys(Keys.ARROW_RIGHT).perform()
        c3 = int(self.attendre_etat(r"memory_loss=5 at the end of cycle (\d+)").group(1))
        # A value out of its range is refused, saying the range; nothing asked.
        self.champ("dest_min", "40000")
        self.attendre_etat(r"dest_min takes 0 \.\.\. 32000")
        # What acts at the start, and the ants and seed: the next run's.
        self.champ("crumbs", "0")
        self.attendre_etat(r"crumbs=0 at the next run \(n, s\)")
        attendre(lambda: self.rangees()["crumbs"] == ["0", "*", "next run"], "crumbs for the next run")
        # Escape gives the keys back to the world, where a key with a
        # character is the colony's again.
        ActionChains(self.navigateur).send_keys(Keys.ESCAPE).perform()
        attendre(lambda: self.js("return document.activeElement.id") == "ecran", "the keys back to the world")
        self.taper("a")
        self.attendre_etat(r"step by step, ant 1( - |$)")
        # All back to the defaults, asked in one, then stopped.
        self.cliquer("modele-defauts")
        self.attendre_etat(r"every value back to its default")
        self.cliquer("arret")
        self.assertEqual(self.attendre_fin(), 0)
        # (Asked in the cycle the stop ended: shown, still waiting for a cycle to come.)
        self.assertEqual(self.rangees()["rest"][:2], ["30", ""])
        self.assertIn("%d:memory_loss=5" % c3, self.changements())
        # The link and the replay saved are the run shown, natively.
        q, natif = self.rejouer_lien_entier(10**9)
        self.assertEqual(len(q["change"]), 6, q["change"])
        self.assertMemeImage(self.image(), natif)
        nom, octets = self.telecharge("telecharger-rejeu")
        chemin = self.chemin(nom)
        with open(chemin, "wb") as f:
            f.write(octets)
        self.assertMemeImage(self.image(), self.natif_image(None, "--replay", chemin))

    def test_the_keys_go_to_the_model_with_f10_and_stay_there(self):
        self.ouvrir("seed=3&ants=12&speed=50")
        self.attendre_etat(r" - running$")
        self.taper(Keys.F10)
        attendre(lambda: self.js("return document.activeElement.id") == "curseur-ants", "the model's first row")
        # Keys with a character typed there are the model's: none reaches the
        # colony, which runs on; F10 gives them back.
        ActionChains(self.navigateur).send_keys(Keys.TAB, "a f +").perform()
        self.assertEqual(self.js("return document.activeElement.id"), "modele-ants")
        self.assertEqual(self.element("modele-ants").get_attribute("value"), "a f +")
        ActionChains(self.navigateur).send_keys(Keys.BACKSPACE * 5).perform()
        ActionChains(self.navigateur).send_keys(Keys.F10).perform()
        attendre(lambda: self.js("return document.activeElement.id") == "ecran", "the world")
        self.attendre_etat(r" - 50 cycles/s - running$")
        self.assertNotIn("keys", self.lien())
        # A value typed, then dropped with Escape: nothing asked.
        c = self.element("modele-rest")
        c.click()
        c.send_keys(Keys.CONTROL + "a")
        c.send_keys("777" + Keys.ESCAPE)
        attendre(lambda: self.js("return document.activeElement.id") == "ecran", "the world")
        tenir(lambda: "change" not in self.lien() and self.rangees()["rest"] == ["30", "", ""], "nothing asked", 0.3)
        # The brush chosen there paints the world where it is dragged.
        self.js("const s = document.getElementById('pinceau'); s.value = '2'; s.dispatchEvent(new Event('change'))")
        self.attendre_etat(r"brush: wall")
        ecran = self.element("ecran")
        r = ecran.rect
        point = lambda x, y: ((x + 0.5) * r["width"] / 640 - r["width"] / 2, (y + 0.5) * r["height"] / 480 - r["height"] / 2)
        ActionChains(self.navigateur).move_to_element_with_offset(ecran, *point(100, 400)).click_and_hold() \
            .move_to_element_with_offset(ecran, *point(140, 400)).release().perform()
        attendre(lambda: "paint" in self.lien(), "the paints in the link")
        self.cliquer("arret")
        self.attendre_fin()
        q, natif = self.rejouer_lien_entier(10**9)
        self.assertMemeImage(self.image(), natif)

    def test_a_paused_start_is_the_start_world_until_go(self):
        # Untouched, a paused start then go is the headless run.
        depart = self.natif(25, "--seed", "7", "--cycles", "300", sorties=("--start-snapshot", "--snapshot"))
        debut, fin = (lire_png(depart.chemins[o]) for o in ("--start-snapshot", "--snapshot"))
        self.ouvrir("seed=7&ants=25&cycles=300&speed=0&paused")
        self.attendre_etat(r" - cycle 0 - .* - paused")
        self.assertTrue(self.element("depart-pause").is_selected())
        self.assertIn("paused", self.lien())
        # The start world, scene drawn and ants at the nest, held there.
        tenir(lambda: self.cycle() == 0, "the start held", 0.3)
        self.assertMemeImage(self.image(), debut)
        self.cliquer("aller")
        self.assertEqual(self.attendre_fin(), 0)
        self.assertMemeImage(self.image(), fin)
        # Set before go, and a step of one cycle: the change acts at the end
        # of cycle 0, before the first (after the ants' first destinations,
        # which a parameter of the start would change).
        self.ouvrir("seed=7&ants=25&cycles=300&speed=0&paused")
        self.attendre_etat(r" - cycle 0 - .* - paused")
        self.champ("pull_balance", "500")
        self.attendre_etat(r"pull_balance=500 at the end of cycle 0")
        # And the world painted: a stroke of wall across the nest's way.
        self.js("const s = document.getElementById('pinceau'); s.value = '2'; s.dispatchEvent(new Event('change'))")
        ecran = self.element("ecran")
        r = ecran.rect
        point = lambda x, y: ((x + 0.5) * r["width"] / 640 - r["width"] / 2, (y + 0.5) * r["height"] / 480 - r["height"] / 2)
        ActionChains(self.navigateur).move_to_element_with_offset(ecran, *point(300, 200)).click_and_hold() \
            .move_to_element_with_offset(ecran, *point(340, 200)).release().perform()
        attendre(lambda: any(p.startswith("0:") for p in self.lien_entier().get("paint", [])),
                 "the paints of cycle 0 in the link")
        self.cliquer("pas-cycle")
        self.attendre_etat(r" - cycle 1 - .*step by step, ant 1")
        self.cliquer("aller")
        self.assertEqual(self.attendre_fin(), 0)
        nom, octets = self.telecharge("telecharger-rejeu")
        self.assertIn(b"\nchange 0 pull_balance 500\npaint 0 ", octets)
        with open(self.chemin(nom), "wb") as f:
            f.write(octets)
        natif = self.natif_image(None, "--replay", self.chemin(nom))
        self.assertMemeImage(self.image(), natif)
        self.assertNotEqual(natif.differences(fin), [])
        # Its link holds the change of cycle 0 (which the command line would
        # take as --set, another run): followed, the same run.
        self.assertEqual(self.changements(), ["0:pull_balance=500"])
        self.assertTrue(all(p.startswith("0:") for p in self.lien_entier()["paint"]))
        self.ouvrir(urllib.parse.urlparse(self.navigateur.current_url).query)
        self.attendre_etat(r" - cycle 0 - .* - paused")
        self.cliquer("aller")
        self.assertEqual(self.attendre_fin(), 0)
        self.assertMemeImage(self.image(), natif)
        # Unticked, the next run goes at once, and its link says so; ticked,
        # Set up holds the run it starts.
        self.cliquer("depart-pause")
        attendre(lambda: "paused" not in self.lien(), "the link without paused")
        self.cliquer("meme-graine")
        attendre(lambda: self.js("return fourmiliere.phase") == "saisie", "a new run")
        self.taper("25" + Keys.ENTER)
        self.assertEqual(self.attendre_fin(), 0)
        self.cliquer("depart-pause")
        self.element("fourmis").send_keys("9")
        self.cliquer("demarrer")
        self.attendre_etat(r"9 ants - seed \d+ - .*cycle 0 - .* - paused")

    def test_what_is_set_for_the_next_run_is_its_own(self):
        self.ouvrir("seed=9&ants=15&cycles=30&speed=0")
        self.attendre_fin()
        # Ended: every change is the next run's.
        self.champ("rest", "10")
        self.attendre_etat(r"rest=10 at the next run \(n, s\)")
        self.champ("ants", "20")
        self.attendre_etat(r"ants=20 at the next run")
        attendre(lambda: self.rangees()["ants"][2] == "next run", "the ants tagged")
        self.cliquer("meme-graine")
        self.attendre_course(2)
        self.assertEqual(self.attendre_fin(), 0)
        self.assertEqual(self.lien(), {"seed": "9", "ants": "20", "rest": "10", "cycles": "30", "speed": "0"})
        self.assertEqual(self.rangees()["rest"], ["10", "*", ""])
        self.assertMemeImage(self.image(), self.natif_image(20, "--seed", "9", "--cycles", "30", "--set", "rest=10"))


class Temps(Page):
    """The timeline on the page, as the window's: its keys, buttons and bar,
    against native runs stopped at the same cycle; a branch on resume."""

    def test_the_timeline_shows_the_run_as_it_was(self):
        self.ouvrir("seed=7&ants=25&speed=1000&keys=50:3:%2B")
        self.attendre_etat(r"cycle (1[5-9]\d\d|[2-9]\d\d\d) ")
        self.taper(Keys.ARROW_LEFT)
        self.attendre_etat(r" - paused$")
        horizon = self.cycle() + 1
        natifs = lambda c: self.natif_image(25, "--seed", "7", "--cycles", str(c), "--keys", "50:3:+")
        # Keys, buttons and the bar, each to a cycle shown as the native run stopped there.
        for geste, attendu in [(lambda: self.taper(Keys.HOME), 0),
                               (lambda: self.cliquer("temps-cent-apres"), 100),
                               (lambda: self.taper(Keys.PAGE_DOWN), 200),
                               (lambda: self.taper(Keys.ARROW_RIGHT), 201),
                               (lambda: self.cliquer("temps-avant"), 200),
                               (lambda: self.taper(Keys.END), horizon)]:
            geste()
            self.attendre_etat(r" - cycle %d - .* - paused$" % attendu)
            if attendu > 0:
                self.assertMemeImage(self.image(), natifs(attendu))
        # Ctrl+G, a cycle typed.
        self.taper(Keys.CONTROL + "g")
        attendre(lambda: self.js("return document.activeElement.id") == "cycle-voulu", "the cycle's field")
        self.navigateur.switch_to.active_element.send_keys("123" + Keys.ENTER)
        self.attendre_etat(r" - cycle 123 - .* - paused$")
        self.assertMemeImage(self.image(), natifs(123))
        # The bar: a press near its middle, then a drag to its start.
        barre = self.element("barre")
        l = self.js("return arguments[0].getBoundingClientRect().width", barre)
        ActionChains(self.navigateur).move_to_element_with_offset(barre, 0, 0).click_and_hold().perform()
        attendre(lambda: abs(self.cycle() - horizon / 2) < horizon / 20, "the middle of the run")
        ActionChains(self.navigateur).move_by_offset(-l / 2 + 10, 0).release().perform()
        attendre(lambda: self.cycle() < horizon / 20, "the start of the run")
        c = self.cycle()
        if c > 0:
            self.assertMemeImage(self.image(), natifs(c))
        # Back at cycle 150, a key typed there starts a branch: the link holds
        # it, and replays what the page shows.
        self.taper(Keys.HOME)
        self.attendre_etat(r" - cycle 0 - ")
        for _ in range(3):
            self.cliquer("temps-cent-apres")
        self.attendre_etat(r" - cycle 300 - .* - paused$")
        self.taper("a")
        self.cliquer("aller")
        self.attendre_etat(r"step by step, ant 1$")
        lien = self.lien()
        self.assertEqual(lien["keys"], "50:3:+,301:1:a")
        _, natif = self.rejouer_lien(self.cycle() - 1)
        vue = self.image()
        self.assertEqual([(x, y) for x, y in vue.differences(natif) if vue.px(x, y) != JAUNE], [])


    def aller_a(self, cycle):
        self.taper(Keys.CONTROL + "g")
        attendre(lambda: self.js("return document.activeElement.id") == "cycle-voulu", "the cycle's field")
        self.navigateur.switch_to.active_element.send_keys(str(cycle) + Keys.ENTER)

    def test_a_finished_run_keeps_its_timeline_and_runs_on_from_a_cycle_of_it(self):
        self.ouvrir("seed=7&ants=25&cycles=300&speed=0")
        self.attendre_etat(r" - cycle 300 - .* - ended")
        natifs = lambda c: self.natif_image(25, "--seed", "7", "--cycles", str(c))
        self.aller_a(150)
        self.attendre_etat(r" - cycle 150 - .* - paused$")
        self.assertMemeImage(self.image(), natifs(150))
        # From there, on to the end again.
        self.taper(" ")
        self.attendre_etat(r" - cycle 300 - .* - ended")
        self.assertMemeImage(self.image(), natifs(300))

    def test_a_cycle_past_the_furthest_is_run_to(self):
        self.ouvrir("seed=7&ants=25&speed=1000")
        self.attendre_etat(r"cycle ([1-9]\d\d) ")
        self.taper(Keys.ARROW_LEFT)
        self.attendre_etat(r" - paused$")
        cible = self.cycle() + 400
        self.aller_a(cible)
        self.attendre_etat(r" - cycle %d - .* - paused$" % cible)
        self.assertMemeImage(self.image(), self.natif_image(25, "--seed", "7", "--cycles", str(cible)))


class Reprise(Page):
    """A replay opened on the page, taken over where it is paused: the
    page's run from there, its record the replay's up to there."""

    def test_a_paused_replay_is_taken_over_by_a_key_and_its_record_replays_natively(self):
        chemin = self.garder("s.txt", fourmis=25, options=[
            "--seed", "7", "--cycles", "5000", "--keys", "40:3:x", "--change", "100:rest=5",
            "--change", "4000:exchange=off"])
        with open(chemin) as f:
            texte = f.read()
        self.ouvrir("replay=%s&speed=200" % urllib.parse.quote(texte, safe=""))
        # The status names the parameters in force: the replay's change has acted.
        self.attendre_etat(r" - seed 7 - rest=5 - cycle (1[5-9]\d|[2-9]\d\d) ")
        # Running, a key only says how to take it over.
        self.taper("y")
        self.attendre_etat(r"F5 pauses; then a key, a change or a paint takes the replay over")
        self.cliquer("basculer")
        self.attendre_etat(r" - paused")
        cycle = self.cycle()
        self.assertLess(cycle, 4000)
        self.assertIn("replay", self.lien())
        # A key: the replay is taken over there; the link is the run's now.
        self.taper("z")
        self.attendre_etat(r"replay taken over at cycle %d" % cycle)
        attendre(lambda: "replay" not in self.lien(), "the run's own link")
        lien = self.lien()
        # The key waits for the run to go on, as any key of a pause.
        self.assertEqual((lien["seed"], lien["ants"], lien["change"], lien["keys"]), ("7", "25", "100:rest=5", "40:3:x"))
        # On from there, stopped by a key: the record is the replay's up to
        # the takeover, then the page's, and replays natively the same.
        self.cliquer("basculer")
        self.attendre_etat(r" - running")
        attendre(lambda: self.lien().get("keys", "").startswith("40:3:x,") and self.lien()["keys"].endswith(":z"),
                 "the key typed in the link")
        self.attendre_etat(r" - cycle (%s) " % "|".join(str(c) for c in range(cycle + 150, cycle + 400)))
        self.taper("f")
        self.attendre_etat(r" - ended")
        _, rejeu = self.telecharge("telecharger-rejeu")
        _, image = self.telecharge("telecharger-image")
        lignes = rejeu.decode().splitlines()
        self.assertIn("key 40:3:x", lignes)
        self.assertIn("change 100 rest 5", lignes)
        self.assertNotIn("change 4000 exchange off", lignes)
        self.assertFalse(any(re.fullmatch(r"key \d+:\d+:y", l) for l in lignes), lignes)
        fichier = self.chemin("t.txt")
        with open(fichier, "wb") as f:
            f.write(rejeu)
        natif = self.natif(None, "--replay", fichier)
        self.assertEqual(natif.returncode, 0, natif.stderr)
        with open(natif.chemins["--snapshot"], "rb") as f:
            self.assertEqual(f.read(), image)

    def test_a_change_of_the_model_group_takes_a_paused_replay_over(self):
        chemin = self.garder("s.txt", fourmis=25, options=["--seed", "7", "--cycles", "5000"])
        with open(chemin) as f:
            texte = f.read()
        self.ouvrir("replay=%s&speed=200" % urllib.parse.quote(texte, safe=""))
        self.attendre_etat(r" - cycle (1[5-9]\d|[2-9]\d\d) ")
        self.cliquer("basculer")
        self.attendre_etat(r" - paused")
        cycle = self.cycle()
        c = self.element("modele-rest")
        c.click()
        c.send_keys(Keys.CONTROL + "a")
        c.send_keys("7" + Keys.ENTER)
        self.attendre_etat(r"replay taken over; rest=7 at the end of cycle %d" % cycle)
        attendre(lambda: self.lien().get("change") == "%d:rest=7" % cycle, "the change in the run's link")
        self.cliquer("basculer")
        self.attendre_etat(r" - seed 7 - rest=7 - cycle \d+ .* - running")
        _, rejeu = self.telecharge("telecharger-rejeu")
        self.assertIn("change %d rest 7" % cycle, rejeu.decode().splitlines())


class Disposition(Page):
    """The canvas at every size: a fit scale, sharp, the same for both screens, re-laid out."""

    def rects(self):
        return self.js("""const r = (id) => { const b = document.getElementById(id).getBoundingClientRect();
                                              return [b.left, b.top, b.width, b.height]; };
                          return [r('ecran'), r('panneau'), document.documentElement.clientWidth,
                                  document.documentElement.clientHeight, devicePixelRatio,
                                  document.documentElement.scrollWidth];""")

    def rects_poses(self):
        """The rects once the layout has settled: the same at two looks."""
        vus = []

        def poses():
            vus.append(self.rects())
            return len(vus) > 1 and vus[-1] == vus[-2] and vus[-1]
        return attendre(poses, "the layout settled")

    def test_every_pixel_is_shown_at_every_size(self):
        # 200 ants, seed 7, ended at cycle 1000: each pixel of the world, each
        # ant among them, a block of whole device pixels of its colour on the
        # screen, never fewer than one; the panel too; no sideways scrolling.
        natif = self.natif(200, "--seed", "7", "--cycles", "1000", sorties=("--snapshot", "--dump"))
        monde = lire_png(natif.chemins["--snapshot"])
        with open(natif.chemins["--dump"]) as f:
            fourmis = [tuple(map(int, l.split("\t")[1:3])) for l in f.read().splitlines()[1:]]
        self.assertEqual(len(fourmis), 200)
        for taille in VIEWPORTS:
            with self.subTest(taille=taille):
                self.ouvrir("seed=7&ants=200&cycles=1000&speed=0", taille)
                self.attendre_fin()
                largeur, defilement = self.js("return [document.documentElement.clientWidth, "
                                              "document.documentElement.scrollWidth]")
                self.assertLessEqual(defilement, largeur)
                k, l, manques, premiers = self.pixels_montres("ecran", monde, 640, 480)
                self.assertGreaterEqual(k, 1)
                # (Layout rounds to 1/64 of a CSS pixel: within a device pixel.)
                self.assertAlmostEqual(l, 640 * k, delta=0.1)
                self.assertEqual(manques, 0, "world pixels not shown whole at %d device pixels each, first at %s"
                                 % (k, premiers))
                # The ants, counted: every one out of the nest a block of ant pixels.
                dehors = [(x, y) for x, y in fourmis if monde.px(x, y) == 15]
                self.assertGreater(len(dehors), 150)
                panneau = self.image("panneau")
                kp, lp, manques, premiers = self.pixels_montres("panneau", panneau, 384, 480)
                self.assertGreaterEqual(kp, 1)
                self.assertEqual(manques, 0, "panel pixels not shown whole, first at %s" % premiers)
                # The controls beside the world where the width allows them.
                if taille[0] >= 1024:
                    c, e = self.element("commandes").rect, self.element("ecran").rect
                    self.assertGreaterEqual(c["x"], e["x"] + e["width"] - 1)
                    self.assertLess(c["y"], e["y"] + e["height"])

    def test_it_is_laid_out_again_on_resize_and_display_scale(self):
        self.ouvrir("seed=12&ants=20&speed=50", PORTABLE)
        self.attendre_etat(r" - running$")
        avant = self.rects()[0]
        for taille in [(1920, 1080, 1, False), (1280, 720, 2, False)]:
            self.navigateur.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": taille[0], "height": taille[1], "deviceScaleFactor": taille[2], "mobile": False})
            attendre(lambda: self.rects()[0] != avant and self.rects()[4] == taille[2], "a new layout")
            # Settled.
            self.rects_poses()
            l, r = self.rects()[0][2], self.rects()[4]
            self.assertAlmostEqual(l * r, round(l * r), delta=0.01)
            avant = self.rects()[0]

    def toucher(self, ident):
        """A tap of a finger on an element's middle, where it is seen."""
        x, y = self.js("const b = arguments[0].getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2]",
                       self.element(ident))
        for genre, points in [("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])]:
            self.navigateur.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": genre, "touchPoints": points})

    def test_a_phone_is_used_by_touch_alone(self):
        self.ouvrir("seed=44&speed=50", TELEPHONE)
        # Controls a thumb can hit.
        for b in self.navigateur.find_elements("css selector", "#commandes button, #commandes input, .fichier"):
            if b.is_displayed() and b.get_attribute("type") != "checkbox":
                self.assertGreaterEqual(min(b.rect["width"], b.rect["height"]), 44, b.get_attribute("id"))
        # A tap on the screen brings the field (and the phone's keyboard).
        self.js("arguments[0].scrollIntoView()", self.element("ecran"))
        self.toucher("ecran")
        attendre(lambda: self.js("return document.activeElement.id") == "fourmis", "the ants field")
        self.navigateur.switch_to.active_element.send_keys("30")
        self.js("arguments[0].scrollIntoView()", self.element("demarrer"))
        self.toucher("demarrer")
        self.attendre_etat(r"30 ants - seed 44 .* - running$")
        self.js("arguments[0].scrollIntoView()", self.element("pas-fourmi"))
        self.toucher("pas-fourmi")
        self.attendre_etat(r"step by step, ant 1$")
        self.toucher("pas-fourmi")
        self.attendre_etat(r"step by step, ant 2$")
        self.toucher("basculer")
        self.attendre_etat(r" - running$")
        self.toucher("basculer")
        self.attendre_etat(r" - paused$")
        self.toucher("arret")
        self.assertEqual(self.attendre_fin(), 0)
        lien, natif = self.rejouer_lien(self.cycle())
        self.assertMemeImage(self.image(), natif)


class Partage(Page):
    """The link in the address bar, the copy, the replay's link, the downloads."""

    def test_the_address_bar_holds_the_link_at_every_moment(self):
        self.ouvrir("seed=15&speed=40")
        self.assertEqual(self.lien(), {"seed": "15", "speed": "40"})
        self.taper("12" + Keys.ENTER)
        self.attendre_etat(r" - running$")
        self.assertEqual(self.lien(), {"seed": "15", "ants": "12", "speed": "40"})
        for k, touche in enumerate("+-a"):
            self.taper(touche)
            attendre(lambda: len(self.lien().get("keys", "").split(",")) == k + 1, "the key %r in the link" % touche)
        self.attendre_etat(r"step by step, ant 1$")
        self.taper("x")
        attendre(lambda: self.lien()["keys"].endswith(":2:x"), "the step in the link")
        # Copy gives the address bar's link.
        self.navigateur.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.adresse().split("/index")[0], "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.cliquer("copier")
        attendre(lambda: self.element("copie").text == "copied", "the copy")
        copie = self.navigateur.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0], () => arguments[0](null))")
        self.assertEqual(copie, self.navigateur.current_url)

    def natives(self, *options, fourmis=None):
        """The native outputs of a run: replay, picture, figures."""
        r = self.natif(fourmis, *options, sorties=("--record", "--snapshot", "--stats"))
        self.assertEqual(r.returncode, 0, r.stderr)
        sorties = {}
        for o, nom in [("--record", "rejeu"), ("--snapshot", "image"), ("--stats", "chiffres")]:
            with open(r.chemins[o], "rb") as f:
                sorties[nom] = f.read()
        return sorties

    def telecharges(self, nom_course=None):
        """The three downloads; named as the window names its captures
        (`nom_course` without the extension, when given)."""
        sorties = {}
        for bouton, nom, fin in [("telecharger-rejeu", "rejeu", ".rep"),
                                 ("telecharger-image", "image", ".png"),
                                 ("telecharger-chiffres", "chiffres", ".csv")]:
            fichier, octets = self.telecharge(bouton)
            self.assertRegex(fichier, r"^fourmiliere-s\d+-a\d+-c\d+(-ant\d+)?\%s$" % fin)
            if nom_course is not None:
                self.assertEqual(fichier, nom_course + fin)
            sorties[nom] = octets
        return sorties

    def test_the_downloads_are_the_native_outputs(self):
        # During the run, paused: the outputs of a window closed now.
        self.ouvrir("seed=23&ants=40&speed=100&keys=5:3:a,5:4:x,5:5:r,5:5:r")
        self.attendre_etat(r"cycle (1[5-9]\d|[2-9]\d\d)")
        self.cliquer("basculer")
        self.attendre_etat(r" - paused$")
        page = self.telecharges("fourmiliere-s23-a40-c%d" % self.cycle())
        rejeu = self.chemin("page.txt")
        with open(rejeu, "wb") as f:
            f.write(page["rejeu"])
        self.assertIn(b"\nend closed %d\n" % self.cycle(), page["rejeu"])
        self.assertEqual(page, self.natives("--replay", rejeu))
        # In step mode, between two slots.
        self.cliquer("basculer")
        self.attendre_etat(r" - running$")
        self.taper("a")
        self.attendre_etat(r"step by step, ant 1$")
        self.taper("y")
        self.attendre_etat(r"step by step, ant 2$")
        page = self.telecharges("fourmiliere-s23-a40-c%d-ant2" % self.cycle())
        with open(rejeu, "wb") as f:
            f.write(page["rejeu"])
        self.assertIn(b"\nend closed %d:2\n" % self.cycle(), page["rejeu"])
        self.assertEqual(page, self.natives("--replay", rejeu))
        # Ended: the run's own outputs, as the native run of its link writes them.
        self.ouvrir("seed=23&ants=40&cycles=250&speed=0&keys=5:3:a,5:4:x,5:5:r,5:5:r,200:1:%2B")
        self.attendre_fin()
        self.assertEqual(self.telecharges(), self.natives("--seed", "23", "--cycles", "250", "--keys",
                                                          "5:3:a,5:4:x,5:5:r,5:5:r,200:1:+", fourmis=40))

    def test_the_figures_hold_every_row_of_a_long_run(self):
        # Rows sent to the page a part at a time as the run goes, the panel's
        # thinned: the file still holds every --stats-every row and the last.
        self.ouvrir("seed=4&ants=25&cycles=60003&speed=0")
        self.attendre_fin()
        _, octets = self.telecharge("telecharger-chiffres")
        natif = self.natif(25, "--seed", "4", "--cycles", "60003", sorties=("--stats",))
        with open(natif.chemins["--stats"], "rb") as f:
            attendu = f.read()
        self.assertEqual(octets.count(b"\n"), 1 + 6000 + 1)
        self.assertEqual(octets, attendu)

    def test_a_replay_opened_gives_a_link_for_any_tab(self):
        chemin = self.garder("r.txt", fourmis=25, options=["--seed", "7", "--cycles", "500", "--keys", "9:3:a,9:4:r,9:4:r"])
        self.ouvrir("speed=0")
        self.taper("1" + Keys.ENTER)
        self.ouvrir_rejeu(chemin)
        self.attendre_fin()
        with open(chemin) as f:
            texte = f.read()
        self.assertEqual(self.lien(), {"replay": texte, "speed": "0"})
        adresse = self.navigateur.current_url
        premier = self.navigateur.current_window_handle
        self.navigateur.switch_to.new_window("tab")
        try:
            self.navigateur.get(adresse)
            self.attendre_fin()
            self.assertMemeImage(self.image(), self.natif_image(None, "--replay", chemin))
        finally:
            self.navigateur.close()
            self.navigateur.switch_to.window(premier)

    def test_a_replay_too_long_for_an_address_says_why(self):
        texte = "fourmiliere-replay 1\nseed 2\nants 20\n" + "".join(
            "key %d:1:x\n" % c for c in range(1, 6001)) + "end cycles 6000\n"
        chemin = self.garder("long.txt", texte)
        self.ouvrir("seed=1&ants=1&cycles=1&speed=0")
        self.attendre_fin()
        self.ouvrir_rejeu(chemin)
        attendre(lambda: "more than an address holds" in self.element("raison-lien").text, "the reason")
        # No link to another run: none on the page, and an address bar that gives no run and says why.
        attendre(lambda: urllib.parse.urlparse(self.navigateur.current_url).query == "too-long",
                 "the address bar marked")
        self.assertIsNone(self.element("lien").get_attribute("href"))
        self.assertFalse(self.element("copier").is_enabled())
        self.assertTrue(self.element("raison-rejeu").is_displayed())
        self.attendre_fin()
        self.assertMemeImage(self.image(), self.natif_image(None, "--replay", chemin))
        self.ouvrir("too-long")
        attendre(lambda: self.element("erreur-adresse").is_displayed(), "the refusal")
        self.assertIn("too long for a link", self.element("erreur-adresse").text)
        self.assertEqual(self.js("return fourmiliere.courses"), 0)

    def test_a_stepped_session_keeps_a_short_link(self):
        # Step mode with 999 ants, a cycle at a time: each step a key at every
        # slot of the cycle, a few characters of the link for the lot.
        self.ouvrir("seed=3&ants=999&speed=100")
        self.attendre_etat(r"cycle [2-9]\d? ")
        self.taper("a")
        self.attendre_etat(r"step by step, ant 1$")
        for _ in range(6):
            c = self.cycle()
            self.cliquer("pas-cycle")
            attendre(lambda: self.cycle() > c, "the next cycle")
        self.attendre_etat(r"step by step, ant 1$")
        lien = self.lien()
        self.assertLess(len(self.navigateur.current_url), 300, lien)
        self.assertIn("*", lien["keys"])
        _, natif = self.rejouer_lien(self.cycle() - 1)
        vue = self.image()
        autres = [(x, y) for x, y in vue.differences(natif) if vue.px(x, y) != JAUNE]
        # The native run stopped at the cycle before the wait's: the wait is at the first slot, nothing moved yet.
        self.assertEqual(autres, [])


class Acces(Page):
    """Labels, the status announced, contrast, the keyboard alone."""

    def test_every_control_and_canvas_has_a_name(self):
        self.ouvrir("seed=1&ants=5&speed=50")
        self.attendre_etat(r" - running$")
        arbre = self.navigateur.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        roles = {"button", "checkbox", "switch", "slider", "textbox", "combobox", "image", "link"}
        vus = {}
        for n in arbre:
            role = n.get("role", {}).get("value")
            if role in roles and not n.get("ignored"):
                nom = n.get("name", {}).get("value", "")
                self.assertTrue(nom.strip(), "a %s with no name" % role)
                vus.setdefault(role, []).append(nom)
        self.assertEqual(len(vus["image"]), 2, vus.get("image"))
        self.assertGreaterEqual(len(vus["button"]), 12)
        # The pace, and the model's rows that are not switches.
        self.assertEqual(len(vus["slider"]), self.js("return document.querySelectorAll('input[type=range]').length"))
        self.assertGreater(len(vus["slider"]), 10)
        self.assertEqual(len(vus["switch"]), 1)
        self.assertEqual(len(vus["combobox"]), 2)

    def test_focus_goes_back_to_the_world_after_a_pointer(self):
        # Worked with the mouse, every kind of control gives the keys back to
        # the picture (then a, f, + and Space are the colony's again); worked
        # from the keyboard, it keeps the focus.
        self.ouvrir("seed=1&ants=5&speed=50")
        self.attendre_etat(r" - running$")
        for ident in ["voir-panneau", "voir-couleurs", "voir-destinations", "voir-aide", "vitesse-defaut", "zoom-plus",
                      "zoom-moins", "basculer", "basculer", "depart-pause", "depart-pause", "modele-exchange",
                      "modele-exchange", "modele-defauts"]:
            with self.subTest(ident=ident):
                self.element(ident).click()
                attendre(lambda: self.js("return document.activeElement.id") == "ecran", "the focus on the world")
        avant = self.element("voir-couleurs").is_selected()
        self.js("document.getElementById('voir-couleurs').focus()")
        ActionChains(self.navigateur).send_keys(Keys.SPACE).perform()
        attendre(lambda: self.element("voir-couleurs").is_selected() != avant, "the box ticked from the keyboard")
        self.assertEqual(self.js("return document.activeElement.id"), "voir-couleurs")

    def test_the_slider_and_the_panel_speak_in_words(self):
        self.ouvrir("seed=2&ants=10&speed=200")
        self.attendre_etat(r" - running$")
        attendre(lambda: self.element("vitesse").get_attribute("aria-valuetext") == "pace, 200 cycles a second",
                 "the pace in words")
        self.taper("+")
        attendre(lambda: self.element("vitesse").get_attribute("aria-valuetext") == "pace, 500 cycles a second",
                 "the new pace in words")
        chiffres = self.element("chiffres")
        self.assertEqual(chiffres.get_attribute("aria-live"), "polite")
        attendre(lambda: re.search(r"cycle \d+", self.js("return arguments[0].textContent", chiffres)),
                 "the panel's figures as text")
        self.assertIn("ants out", self.js("return arguments[0].textContent", chiffres))
        # Changed at most twice a second, over 1500 cycles seen (3 s at 500 cycles a second).
        self.js("""window.changes = 0; window.debut = performance.now();
                   new MutationObserver(() => changes++).observe(document.getElementById('chiffres'),
                     {childList: true, characterData: true, subtree: true});""")
        c = self.cycle()
        attendre(lambda: self.cycle() >= c + 1500, "1500 cycles")
        changes, secondes = self.js("return [changes, (performance.now() - debut) / 1000]")
        self.assertLessEqual(changes, 2 * secondes + 1)
        self.assertGreaterEqual(changes, 2)

    def test_the_status_is_announced_without_its_cycle(self):
        self.ouvrir("seed=2&ants=10&speed=100")
        self.attendre_etat(r" - running$")
        # What the start announced has been said.
        attendre(lambda: self.js("return document.getElementById('annonce').textContent")
                 == "10 ants - seed 2 - 100 cycles/s - running", "the start announced")
        self.js("""window.annonces = [];
                   new MutationObserver(() => annonces.push(document.getElementById('annonce').textContent))
                     .observe(document.getElementById('annonce'), {childList: true, characterData: true, subtree: true});""")
        self.assertEqual(self.element("annonce").get_attribute("aria-live"), "polite")
        self.assertEqual(self.js("return document.getElementById('annonce').textContent"),
                         "10 ants - seed 2 - 100 cycles/s - running")
        # The cycles go by unsaid: the status changes four times a second.
        tenir(lambda: self.js("return annonces") == [], "nothing said", 1.0)
        # A pause, then a change of pace within the next two seconds: each
        # said once, the second when its turn comes.
        self.taper(" ")
        attendre(lambda: self.js("return annonces") == ["10 ants - seed 2 - 100 cycles/s - paused"], "the pause said")
        dite = time.monotonic()
        self.taper("+")
        attendre(lambda: len(self.js("return annonces")) == 2, "the change of pace said")
        self.assertGreater(time.monotonic() - dite, 1.5)
        self.assertEqual(self.js("return annonces"), ["10 ants - seed 2 - 100 cycles/s - paused",
                                                      "10 ants - seed 2 - 200 cycles/s - paused"])

    def test_the_pages_text_is_of_contrast_at_least_4_5(self):
        # In the system's light theme and in its dark one.
        self.addCleanup(self.navigateur.execute_cdp_cmd, "Emulation.setEmulatedMedia", {"features": []})
        for theme, requete in [(t, r) for t in ("light", "dark")
                               for r in ["seed=3&speed=50", "seed=3&ants=9&cycles=5&speed=0", "seed=abc"]]:
            with self.subTest(theme=theme, requete=requete):
                self.navigateur.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": theme}]})
                self.ouvrir(requete)
                # Its text there: the status, or what the address lacks.
                attendre(lambda: self.js("return document.readyState") == "complete"
                         and (self.etat() or self.message()), "the page's text")
                faibles = self.js("""
                    const lum = (c) => { const [r, g, b] = c.map((v) => { v /= 255;
                        return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); });
                        return 0.2126 * r + 0.7152 * g + 0.0722 * b; };
                    const rgb = (s) => s.match(/[\\d.]+/g).map(Number);
                    const fond = (e) => { for (; e; e = e.parentElement) {
                        const c = rgb(getComputedStyle(e).backgroundColor);
                        if (c.length < 4 || c[3] > 0) return c.slice(0, 3); } return [0, 0, 0]; };
                    const faibles = [];
                    const w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
                    for (let n; (n = w.nextNode());) {
                        const e = n.parentElement;
                        if (!n.textContent.trim() || !e.getClientRects().length || e.closest('.cache')) continue;
                        const s = getComputedStyle(e);
                        if (s.visibility === 'hidden' || s.display === 'none') continue;
                        const a = lum(rgb(s.color).slice(0, 3)), b = lum(fond(e));
                        const k = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
                        if (k < 4.5) faibles.push([n.textContent.trim().slice(0, 30), k.toFixed(2)]);
                    }
                    for (const i of document.querySelectorAll('input[placeholder]')) {
                        const a = lum(rgb(getComputedStyle(i, '::placeholder').color).slice(0, 3)), b = lum(fond(i));
                        const k = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
                        if (k < 4.5) faibles.push([i.placeholder, k.toFixed(2)]);
                    }
                    return faibles;""")
                self.assertEqual(faibles, [])

    def test_the_keyboard_alone_reaches_the_link_and_the_file_field(self):
        self.ouvrir("seed=5&ants=6&speed=50")
        self.attendre_etat(r" - running$")
        vus = []
        # Every control once, and round to the first again.
        arrets = self.js("return document.querySelectorAll('a[href], button, input, select, [tabindex]').length")
        for _ in range(arrets + 5):
            ActionChains(self.navigateur).send_keys(Keys.TAB).perform()
            vus.append(self.js("return document.activeElement.id"))
        for ident in ["basculer", "fourmis", "depart-pause", "vitesse", "curseur-rest", "modele-rest", "modele-exchange",
                      "pinceau", "modele-defauts", "fichier-rejeu", "telecharger-image", "lien", "ecran"]:
            self.assertIn(ident, vus)
        self.assertRegex(self.etat(), r" - running$")
        # Enter on the link follows it: the same run, from its start.
        while self.js("return document.activeElement.id") != "lien":
            ActionChains(self.navigateur).send_keys(Keys.TAB).perform()
        n = self.js("return performance.timeOrigin")
        ActionChains(self.navigateur).send_keys(Keys.ENTER).perform()
        attendre(lambda: self.js("return performance.timeOrigin") != n, "the link followed")
        attendre(lambda: self.js("return !!window.fourmiliere && fourmiliere.phase === 'course'"), "its run")
        self.assertEqual(self.lien(), {"seed": "5", "ants": "6", "speed": "50"})


class Cadence(Page):
    """The pace on the browser's frames: kept untouched, stopped while hidden, no wait without end."""

    def test_an_untouched_paced_run_keeps_its_pace(self):
        self.ouvrir("seed=11&ants=200", PORTABLE)
        self.attendre_etat(r" - running$")
        debut, c0 = time.monotonic(), self.cycle()
        # The cycle goes on, never held half a second, until 800 more.
        vus = [(debut, c0)]

        def loin():
            t, c = time.monotonic(), self.cycle()
            if c != vus[-1][1]:
                vus.append((t, c))
            self.assertLess(t - vus[-1][0], 0.5, vus)
            return c >= c0 + 800
        attendre(loin, "800 cycles")
        self.assertTrue(all(b > a for (_, a), (_, b) in zip(vus, vus[1:])), vus)
        self.assertAlmostEqual((vus[-1][1] - c0) / (vus[-1][0] - debut), 200, delta=30)
        self.assertRegex(self.etat(), r" - 200 cycles/s - running$")

    def test_no_wait_is_without_end_but_the_one_that_says_so(self):
        self.ouvrir("seed=1&ants=1&cycles=1&speed=0")
        self.attendre_fin()
        for attente in ["attendre(-0.049)", "attendre(-1e-9)", "attendre(NaN)", "attendre(0)", "image(-0.2)"]:
            with self.subTest(attente=attente):
                fini = self.navigateur.execute_async_script(
                    "const f = arguments[0]; fourmiliere.%s.then(() => f(true));"
                    "setTimeout(() => f(false), 2000);" % attente)
                self.assertTrue(fini)
        self.assertFalse(self.navigateur.execute_async_script(
            "const f = arguments[0]; fourmiliere.attendreEvenement().then(() => f(true)); setTimeout(() => f(false), 300);"))

    def test_a_hidden_page_stops_and_takes_up_its_pace_again(self):
        self.ouvrir("seed=11&ants=25")
        self.attendre_etat(r" - cycle [2-9]\d\d - 200 cycles/s - running$")
        self.js("""window.vus = [];
                   document.addEventListener('visibilitychange', () => vus.push([document.visibilityState,
                     Number(fourmiliere.texteEtat.match(/cycle (\\d+)/)[1])]));""")
        # While hidden it says what it shows on a channel that a page of the
        # same place hears: hidden until it said so twice (its timers then
        # wake about once a second).
        self.js("""const canal = new BroadcastChannel('essai');
                   setInterval(() => canal.postMessage([document.visibilityState,
                     Number(fourmiliere.texteEtat.match(/cycle (\\d+)/)[1])]), 100);""")
        premier = self.navigateur.current_window_handle
        self.navigateur.switch_to.new_window("tab")
        self.navigateur.get(self.adresse().replace("index.html", "interface.js"))
        self.js("""window.entendus = [];
                   new BroadcastChannel('essai').onmessage = (e) => entendus.push(e.data);""")
        attendre(lambda: [c for etat, c in self.js("return entendus") if etat == "hidden"][1:], "hidden a while")
        caches = [c for etat, c in self.js("return entendus") if etat == "hidden"]
        self.assertLess(caches[-1] - caches[0], 60, caches)
        self.navigateur.close()
        self.navigateur.switch_to.window(premier)
        attendre(lambda: len(self.js("return vus")) == 2, "hidden, then shown")
        (cache, c1), (montre, c2) = self.js("return vus")
        self.assertEqual((cache, montre), ("hidden", "visible"))
        # Hidden, no cycle ran (the status shows them up to a quarter of a second late).
        self.assertLess(c2 - c1, 60)
        # Shown, the pace again, without the missed cycles in a burst.
        c3, t3 = self.cycle(), time.monotonic()
        c4 = attendre(lambda: (lambda c: c >= c3 + 400 and c)(self.cycle()), "400 cycles")
        self.assertAlmostEqual((c4 - c3) / (time.monotonic() - t3), 200, delta=40)

    def test_the_pace_reached_is_shown_beside_the_pace_asked(self):
        self.ouvrir("seed=4&ants=999&speed=1000000")
        m = self.attendre_etat(r" - (\d+) of 1000000 cycles/s - running$")
        self.assertLess(int(m.group(1)), 1000000)
        attendre(lambda: re.match(r"\d+ of 1000000 cycles/s", self.element("allure").text), "the slider's pace reached")


if __name__ == "__main__":
    unittest.main()
