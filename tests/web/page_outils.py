"""The browser page as a user has it, for the page's tests: Debian's
Chromium, headless, loads it from a local server at a given size and display
scale, is typed at, clicked and tapped, and what it shows, holds in its
address bar and saves is compared with what the native program does for the
same run."""

import base64
import csv
import functools
import glob
import http.server
import io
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
from selenium.common.exceptions import WebDriverException

# The window's tests hold what the text screen and the pictures must be.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fenetre"))
from ecran_x import DELAI, INDICE, HORS_PALETTE, Echec, Image, attendre, tenir  # noqa: E402,F401
from test_fenetre import lire_png  # noqa: E402

EXE = os.environ.get("FOURMILIERE_EXE", "fourmiliere")
WEB = os.environ.get("FOURMILIERE_WEB", "build-web")
CHROMIUM = os.environ.get("FOURMILIERE_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("FOURMILIERE_CHROMEDRIVER", "/usr/bin/chromedriver")

# The sizes the page is tried at: a desktop, a laptop, a phone.
BUREAU = (1920, 950, 1, False)
PORTABLE = (1280, 720, 1, False)
TELEPHONE = (390, 844, 3, True)

# The five viewports every layout must hold without scrolling sideways:
# desktop, a laptop's window, a small laptop, phone portrait and landscape.
VIEWPORTS = [(1920, 1080, 1, False), (1280, 577, 1, False), (1024, 600, 1, False), (390, 844, 3, True),
             (844, 390, 3, True)]

# The text screen is 640 x 400 in the middle of the world's 640 x 480 canvas.
MARGE_TEXTE = 40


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
        cls.telechargements = tempfile.mkdtemp(prefix="fourmiliere-telechargements-")
        o = webdriver.ChromeOptions()
        o.binary_location = CHROMIUM
        for a in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-size=1400,1300", "--user-data-dir=" + cls.profil):
            o.add_argument(a)
        if os.geteuid() == 0:
            o.add_argument("--no-sandbox")
        o.add_experimental_option("prefs", {"download.default_directory": cls.telechargements,
                                            "download.prompt_for_download": False})
        o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        # The driver's port is chosen free, then bound: another driver
        # starting at the same moment can take it first. Tried again then.
        for essai in range(3):
            try:
                cls.navigateur = webdriver.Chrome(service=Service(CHROMEDRIVER), options=o)
                break
            except WebDriverException:
                if essai == 2:
                    raise
        cls.navigateur.execute_cdp_cmd("Browser.setDownloadBehavior",
                                       {"behavior": "allow", "downloadPath": cls.telechargements})

    @classmethod
    def tearDownClass(cls):
        cls.navigateur.quit()
        cls.serveur.shutdown()
        cls.serveur.server_close()
        shutil.rmtree(cls.profil, True)
        shutil.rmtree(cls.telechargements, True)

    def setUp(self):
        self.dossier = tempfile.mkdtemp(prefix="fourmiliere-page-")
        self.addCleanup(shutil.rmtree, self.dossier, True)
        for f in glob.glob(os.path.join(self.telechargements, "*")):
            os.remove(f)

    def tearDown(self):
        # What the page threw uncaught is a fault, whatever the test checked.
        erreurs = [e["message"] for e in self.navigateur.get_log("browser")
                   if e["level"] == "SEVERE" and "Uncaught" in e["message"]]
        self.assertEqual(erreurs, [])

    # ----------------------------------------------------------- the page

    def adresse(self, requete=""):
        port = self.serveur.server_address[1]
        return "http://127.0.0.1:%d/index.html%s" % (port, "?" + requete if requete else "")

    def ouvrir(self, requete="", taille=(1400, 1100, 1, False)):
        """The page at `requete`, in a viewport (width, height, display
        scale, phone) of that size."""
        largeur, hauteur, echelle, telephone = taille
        self.navigateur.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": largeur, "height": hauteur, "deviceScaleFactor": echelle, "mobile": telephone})
        self.navigateur.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": telephone})
        self.navigateur.get(self.adresse(requete))
        attendre(lambda: self.js("return !!window.fourmiliere && window.fourmiliere.phase !== 'chargement'"),
                 "the page to start")

    def js(self, code, *args):
        return self.navigateur.execute_script(code, *args)

    def element(self, ident):
        return self.navigateur.find_element(By.ID, ident)

    def etat(self):
        return self.js("return window.fourmiliere.texteEtat")

    def attendre_etat(self, motif):
        return attendre(lambda: re.search(motif, self.etat()),
                        "a status matching %r (it is %r)" % (motif, self.etat()))

    def cycle(self):
        return int(re.search(r" - cycle (\d+) - ", self.etat()).group(1))

    def attendre_fin(self):
        attendre(lambda: self.js("return window.fourmiliere.fini"), "the run to end (status %r)" % self.etat())
        return self.js("return window.fourmiliere.statut")

    def courses(self):
        return self.js("return window.fourmiliere.courses")

    def attendre_course(self, n):
        """Until run `n` of the page has begun."""
        attendre(lambda: self.courses() >= n and self.js("return window.fourmiliere.phase") != "saisie",
                 "run %d to begin" % n)

    def message(self):
        return self.element("messages").text

    def image(self, ident="ecran"):
        """A canvas as colour codes."""
        largeur, hauteur, rgba = self.js("""
            const c = document.getElementById(arguments[0]);
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
            return [c.width, c.height, btoa(s)];""", ident)
        p = base64.b64decode(rgba)
        return Image(largeur, hauteur, bytes(INDICE.get((p[i] << 16) | (p[i + 1] << 8) | p[i + 2], HORS_PALETTE)
                                             for i in range(0, 4 * largeur * hauteur, 4)))

    def pixels_montres(self, ident, codes, largeur, hauteur):
        """What the screen shows of canvas `ident`, in device pixels, against
        `codes` (largeur x hauteur colour codes): the whole number of device
        pixels each of its pixels takes, and the pixels not shown as a block
        of that many of their colour. Taken from a screenshot of the page,
        as the person sees it."""
        self.js("arguments[0].scrollIntoView({block: 'start', inline: 'start'})", self.element(ident))
        vus = []

        def pose():
            # Where it is seen, the same at two looks a frame apart.
            vus.append(self.navigateur.execute_async_script("""
                const fin = arguments[arguments.length - 1], e = arguments[0];
                requestAnimationFrame(() => { const b = e.getBoundingClientRect();
                                              fin([b.left, b.top, b.width, b.height]); });""", self.element(ident)))
            return len(vus) > 1 and vus[-1] == vus[-2]
        attendre(pose, "the canvas in its place")
        r = vus[-1]
        # A phone's overlay scrollbar, shown for a moment after the scroll
        # above, is the browser's and not the page's: kept off the picture.
        self.navigateur.execute_cdp_cmd("Emulation.setScrollbarsHidden", {"hidden": True})
        png = self.navigateur.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": False})["data"]
        return self.navigateur.execute_async_script("""
            const [png, codes, largeur, hauteur, r] = arguments;
            const fin = arguments[arguments.length - 1];
            const palette = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                             0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];
            const im = new Image();
            im.onload = function () {
                const c = document.createElement('canvas');
                c.width = im.width; c.height = im.height;
                const g = c.getContext('2d');
                g.drawImage(im, 0, 0);
                const d = devicePixelRatio;
                const k = Math.round(r[2] * d / largeur);
                const p = g.getImageData(0, 0, c.width, c.height).data;
                const c0 = atob(codes);
                // Layout places the canvas within a device pixel of its CSS
                // place: the nearest whole place where it shows whole.
                let manques = null;
                for (const [dx, dy] of [[0, 0], [-1, 0], [0, -1], [-1, -1], [1, 0], [0, 1], [1, 1], [1, -1], [-1, 1]]) {
                    const x0 = Math.round(r[0] * d) + dx, y0 = Math.round(r[1] * d) + dy;
                    const m = [];
                    for (let y = 0; y < hauteur; ++y)
                        for (let x = 0; x < largeur; ++x) {
                            const attendu = palette[c0.charCodeAt(y * largeur + x)];
                            let ok = true;
                            for (let j = 0; j < k && ok; ++j)
                                for (let i = 0; i < k && ok; ++i) {
                                    const px = x0 + x * k + i, py = y0 + y * k + j;
                                    if (px < 0 || py < 0 || px >= c.width || py >= c.height) { ok = false; break; }
                                    const o = (py * c.width + px) * 4;
                                    const vu = (p[o] << 16) | (p[o + 1] << 8) | p[o + 2];
                                    ok = vu === attendu;
                                    if (!ok) m.push([x, y, i, j, attendu.toString(16), vu.toString(16)]);
                                }
                        }
                    if (manques === null || m.length < manques.length) manques = m;
                    if (!m.length) break;
                }
                fin([k, r[2] * d, manques.length, manques.slice(0, 5)]);
            };
            im.src = 'data:image/png;base64,' + png;""", png, base64.b64encode(codes.codes).decode(), largeur, hauteur, r)

    def texte_vu(self):
        """The text screen, 640 x 400, from the world's canvas, which is black around it."""
        im = self.image()
        self.assertEqual((im.largeur, im.hauteur), (640, 480))
        return im.recadree(0, MARGE_TEXTE, 640, 400), im.seule_couleur_hors(0, MARGE_TEXTE, 640, 400)

    def attendre_texte(self, attendu, curseur, quoi):
        """The text screen `attendu`, with the cursor at `curseur` on or off (it blinks)."""
        images = [attendu.image()] + ([attendu.image(curseur)] if curseur else [])
        dernier = []

        def vu():
            im, autour = self.texte_vu()
            dernier[:] = [im]
            return im in images and autour == 0
        try:
            attendre(vu, quoi)
        except Echec:
            if dernier:
                d = dernier[0].differences(images[0])
                raise Echec("waited for %s: %d pixels differ, first at %s" % (quoi, len(d), d[:5]))
            raise

    def taper(self, texte):
        """Keys typed on the picture, which has the focus."""
        ecran = self.element("ecran")
        if self.js("return document.activeElement") != ecran:
            self.js("arguments[0].focus()", ecran)
        ecran.send_keys(texte)

    def cliquer(self, ident):
        self.element(ident).click()

    def lien(self):
        """The address bar's query, as name -> value."""
        attendre(lambda: self.js("return document.getElementById('lien').href") == self.navigateur.current_url,
                 "the address bar to hold the run's link")
        q = urllib.parse.parse_qs(urllib.parse.urlparse(self.navigateur.current_url).query,
                                  keep_blank_values=True)
        return {k: v[0] for k, v in q.items()}

    # ------------------------------------------------------- the native side

    def chemin(self, nom):
        return os.path.join(self.dossier, nom)

    def natif(self, fourmis, *options, sorties=("--snapshot",)):
        """The native headless run of `options`: its outputs by option."""
        chemins = {o: self.chemin("natif" + o.replace("-", "_")) for o in sorties}
        # A run that writes none is not read as the last one's.
        for c in chemins.values():
            if os.path.exists(c):
                os.remove(c)
        args = [EXE, "--headless", *options]
        for o, c in chemins.items():
            args += [o, c]
        r = subprocess.run(args, input=("%s\n" % fourmis).encode() if fourmis is not None else b"",
                           capture_output=True, timeout=120)
        r.chemins = chemins
        return r

    def natif_image(self, fourmis, *options):
        return lire_png(self.natif(fourmis, *options).chemins["--snapshot"])

    def rejouer_lien(self, cycles):
        """The native run of the address bar's link until `cycles`, as the
        page has it now: its snapshot."""
        lien = self.lien()
        options = ["--seed", lien["seed"], "--cycles", str(cycles)]
        if "keys" in lien:
            options += ["--keys", lien["keys"]]
        return lien, self.natif_image(lien["ants"], *options)

    def rejouer_lien_entier(self, cycles):
        """The native run of the whole link, as the page has it now (its
        parameters by name, changes and paints among them), until `cycles`:
        the link's values and the snapshot."""
        self.lien()
        q = urllib.parse.parse_qs(urllib.parse.urlparse(self.navigateur.current_url).query,
                                  keep_blank_values=True)
        options = ["--cycles", str(cycles)]
        for nom, valeurs in q.items():
            for v in valeurs:
                if nom in ("seed", "keys", "change", "paint"):
                    options += ["--" + nom, v]
                elif nom not in ("ants", "cycles", "speed", "paused"):
                    options += ["--set", "%s=%s" % (nom, v)]
        return q, self.natif_image(q["ants"][0], *options)

    def assertMemeImage(self, vue, attendue):
        self.assertEqual((vue.largeur, vue.hauteur), (attendue.largeur, attendue.hauteur))
        d = vue.differences(attendue)
        self.assertEqual(d, [], "%d pixels differ, first at %s" % (len(d), d[:5]))

    def telecharge(self, bouton):
        """The file the page saves when `bouton` is pressed: its name and bytes."""
        avant = set(os.listdir(self.telechargements))
        self.cliquer(bouton)

        tailles = []

        def arrive():
            nouveaux = [f for f in set(os.listdir(self.telechargements)) - avant
                        if not f.endswith(".crdownload") and not f.startswith(".")]
            if not nouveaux:
                return None
            # Whole: the browser may write it in place; its size the same at two looks.
            tailles.append(os.path.getsize(os.path.join(self.telechargements, nouveaux[0])))
            return nouveaux[0] if tailles[-1] > 0 and tailles[-2:] == tailles[-1:] * 2 else None
        nom = attendre(arrive, "the download of " + bouton)
        chemin = os.path.join(self.telechargements, nom)
        with open(chemin, "rb") as f:
            octets = f.read()
        # The next download of the same name is seen as new.
        os.remove(chemin)
        return nom, octets

    def garder(self, nom, texte=None, fourmis=None, options=()):
        """A replay file: the native program's record of a run, or `texte`
        with its check line."""
        chemin = self.chemin(nom)
        if texte is None:
            subprocess.run([EXE, "--headless", *options, "--record", chemin], input=b"%d\n" % fourmis,
                           check=True, capture_output=True, timeout=120)
        else:
            with open(chemin, "w") as f:
                f.write(texte + "check %08x\n" % zlib.crc32(texte.encode()))
        return chemin

    def ouvrir_rejeu(self, chemin):
        """A replay file opened on the page through its file field; until it runs."""
        n = self.courses()
        self.element("fichier-rejeu").send_keys(chemin)
        attendre(lambda: self.courses() > n, "the page to start the replay")


def lignes_csv(octets):
    return list(csv.DictReader(io.StringIO(octets.decode())))
