#!/usr/bin/env python3
"""The program as a user runs it: in a window of a virtual X display, typed
at with real keystrokes, its pictures compared with what it must draw.

    FOURMILIERE_EXE=build/fourmiliere python3 test_fenetre.py -v [Group]
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ecran_x import DELAI, HORS_PALETTE, Echec, EcranX, Image, attendre, tenir  # noqa: E402

EXE = os.environ.get("FOURMILIERE_EXE", "fourmiliere")
UNIFONT = os.environ.get("FOURMILIERE_UNIFONT", "/usr/share/unifont/unifont.hex")

BLEU, ROUGE, MARRON, GRIS_CLAIR, GRIS, JAUNE, BLANC, NOIR = 1, 4, 6, 7, 8, 14, 15, 0
NID = (320, 225)

TITRE = b" Simulation d'une fourmili\x8are. "
QUESTION = b"Nombre de fourmi pour cette simulation : "
REFUS = b"Nombre refus\x82 : tapez un nombre entier de 1 \x85 999."


# ------------------------------------------------------------ the text screen

_glyphes = None


def glyphe(octet):
    """The 16 rows of the Unifont glyph of a code page 437 byte."""
    global _glyphes
    if _glyphes is None:
        _glyphes = {}
        with open(UNIFONT) as f:
            for ligne in f:
                code, _, bitmap = ligne.strip().partition(":")
                _glyphes[int(code, 16)] = bytes.fromhex(bitmap)
    g = _glyphes[ord(bytes([octet]).decode("cp437"))]
    assert len(g) == 16, "byte %d has no 8-pixel glyph" % octet
    return g


class TexteAttendu:
    """The 80 x 25 text screen the program must show, cell by cell."""

    def __init__(self):
        # The screen cleared in blue, with the text colour of a new mode.
        self.cellules = [[(0x20, GRIS_CLAIR, BLEU)] * 80 for _ in range(25)]

    def ecrire(self, ligne, colonne, octets, encre=ROUGE, fond=NOIR):
        for i, c in enumerate(octets):
            self.cellules[ligne - 1][colonne - 1 + i] = (c, encre, fond)
        return self

    def image(self, curseur=None):
        """The picture at scale 1; `curseur` (row, column) shows the cursor
        there, in the colour of the cell's character."""
        codes = bytearray(640 * 400)
        for l, rangee in enumerate(self.cellules):
            for c, (car, encre, fond) in enumerate(rangee):
                g = glyphe(car)
                for r in range(16):
                    bits = g[r]
                    if curseur == (l + 1, c + 1) and r in (13, 14):
                        bits = 0xFF
                    base = (l * 16 + r) * 640 + c * 8
                    for b in range(8):
                        codes[base + b] = encre if bits & (0x80 >> b) else fond
        return Image(640, 400, bytes(codes))


def ecran_de_saisie():
    return TexteAttendu().ecrire(1, 10, TITRE).ecrire(3, 1, QUESTION)


# The row of the answer, from column 42: the last column stays free.
LARGEUR_REPONSE = 38

# Lines the entry refuses, as typed. The last is longer than the row: the x
# past it is not seen, but it is typed, and the line is refused. The window
# and the page are typed the same lines (refuser_lignes).
LIGNES_REFUSEES = ("abc", "0", "1000", "-5", "2 5", "5" + " " * 37 + "x")


def refuser_lignes(test, taper, entree, apres=lambda: None):
    """Types each of LIGNES_REFUSEES on the entry screen with `taper(texte)`
    then `entree()` (Enter), and waits with `test.attendre_texte(attendu,
    curseur, quoi)` for its echo, then for its refusal (`apres()` checks more
    there); gives the screen of the refusal."""
    ecran = ecran_de_saisie()
    refuse = ecran_de_saisie().ecrire(5, 1, REFUS).ecrire(3, 42, b" " * LARGEUR_REPONSE, ROUGE, BLEU)
    for i, texte in enumerate(LIGNES_REFUSEES):
        with test.subTest(texte=texte):
            taper(texte)
            tape = TexteAttendu()
            tape.cellules = [list(r) for r in (refuse if i > 0 else ecran).cellules]
            vu = texte[:LARGEUR_REPONSE]
            tape.ecrire(3, 42, vu.encode())
            test.attendre_texte(tape, (3, 42 + len(vu)), "the echo of %r" % vu)
            entree()
            # Refused: the message, the answer cleared, the cursor back.
            test.attendre_texte(refuse, (3, 42), "%r refused and asked again" % texte)
            apres()
    return refuse


# ------------------------------------------------------------ the status line

# The strip under the wall where the window writes its status line, over the
# picture: the world's rows from 451 down, ground in the scene.
Y_BANDE = 451
Y_TEXTE_BANDE = Y_BANDE + 2

_caracteres = None


_bits = {}


def glyphes_vus(im, x, y, colonnes, fond=NOIR):
    """The glyphs of `colonnes` cells of 8 x 16 from pixel (x, y), each as its
    16 rows (a bit for each pixel that is not `fond`): a row of pixels turned
    into the digits 0 and 1, read eight at a time as a number."""
    if fond not in _bits:
        _bits[fond] = bytes(ord("0") if v == fond else ord("1") for v in range(256))
    rangees = []
    for r in range(16):
        debut = (y + r) * im.largeur + x
        chiffres = im.codes[debut:debut + 8 * colonnes].translate(_bits[fond])
        rangees.append([int(chiffres[8 * c:8 * c + 8], 2) for c in range(colonnes)])
    return [bytes(rangee[c] for rangee in rangees) for c in range(colonnes)]


def caractere(g):
    """The printable character of glyph `g`, or "?"."""
    global _caracteres
    if _caracteres is None:
        _caracteres = {glyphe(o): chr(o) for o in range(0x20, 0x7F)}
    return _caracteres.get(g, "?")


def lire_texte(im, x, y, colonnes, fond=NOIR):
    """Text at scale 1 from pixel (x, y): one character a cell of 8 x 16, read
    back from its glyph ("?" for none), on `fond`."""
    return "".join(caractere(g) for g in glyphes_vus(im, x, y, colonnes, fond))


def boite(im):
    """The lines of the blue box over the world (help, question, end), read
    back; [] when there is none."""
    bleus = im.ou(BLEU)
    if not bleus:
        return []
    x0, y0 = min(p[0] for p in bleus), min(p[1] for p in bleus)
    x1, y1 = max(p[0] for p in bleus), max(p[1] for p in bleus)
    colonnes, lignes = (x1 - x0 + 1) // 8 - 2, (y1 - y0 + 1) // 16 - 2
    return [" ".join(lire_texte(im, x0 + 8, y0 + 16 * (l + 1), colonnes, BLEU).split()) for l in range(lignes)]


def ligne_etat(im, ox=0, oy=0, e=1):
    """The status line of a window picture whose world is at (ox, oy), scale e."""
    part = im.recadree(ox, oy + Y_TEXTE_BANDE * e, 640 * e, 16 * e)
    return " ".join(lire_texte(part.reduite(e) if e > 1 else part, 0, 0, 80).split())


def au_dessus_de_la_bande(im, e=1):
    """The picture's rows above the status line's strip."""
    return im.recadree(0, 0, im.largeur, Y_BANDE * e)


# --------------------------------------------------------------- PNG reading

def lire_png(chemin):
    """Colour codes of an 8-bit palette PNG, as the program writes them."""
    with open(chemin, "rb") as f:
        donnees = f.read()
    assert donnees[:8] == b"\x89PNG\r\n\x1a\n", chemin + " is no PNG"
    pos, idat, largeur, hauteur = 8, b"", 0, 0
    while pos < len(donnees):
        n = int.from_bytes(donnees[pos:pos + 4], "big")
        genre, corps = donnees[pos + 4:pos + 8], donnees[pos + 8:pos + 8 + n]
        pos += 12 + n
        if genre == b"IHDR":
            largeur, hauteur = int.from_bytes(corps[0:4], "big"), int.from_bytes(corps[4:8], "big")
            assert corps[8] == 8 and corps[9] == 3 and corps[12] == 0, "not an 8-bit palette PNG"
        elif genre == b"IDAT":
            idat += corps
    brut = zlib.decompress(idat)
    codes, avant = bytearray(), bytearray(largeur)
    for y in range(hauteur):
        filtre = brut[y * (largeur + 1)]
        r = bytearray(brut[y * (largeur + 1) + 1:(y + 1) * (largeur + 1)])
        for x in range(largeur if filtre else 0):
            a = r[x - 1] if x else 0
            b = avant[x]
            c = avant[x - 1] if x else 0
            if filtre == 1:
                r[x] = (r[x] + a) & 255
            elif filtre == 2:
                r[x] = (r[x] + b) & 255
            elif filtre == 3:
                r[x] = (r[x] + (a + b) // 2) & 255
            elif filtre == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                r[x] = (r[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        codes += r
        avant = r
    return Image(largeur, hauteur, bytes(codes))


# ------------------------------------------------------------------ fixture

class Fenetre(unittest.TestCase):
    """Each test has an X display of its own, and a temporary directory."""

    # The number taken goes at once to the world (see EcranX).
    tenue_ms = 0

    def setUp(self):
        self.x = EcranX(tenue_ms=self.tenue_ms)
        self.addCleanup(self.x.fermer)
        self.dossier = tempfile.mkdtemp(prefix="fourmiliere-fenetre-")
        self.addCleanup(shutil.rmtree, self.dossier, True)
        self.programme = None

    def chemin(self, nom):
        return os.path.join(self.dossier, nom)

    def lancer(self, *args):
        self.sortie = open(self.chemin("stdout"), "wb")
        self.erreurs = open(self.chemin("stderr"), "wb")
        self.programme = subprocess.Popen([EXE, *args], env=self.x.env, stdin=subprocess.DEVNULL,
                                          stdout=self.sortie, stderr=self.erreurs)
        self.addCleanup(self.arreter)
        self.w = self.x.fenetre()
        return self.w

    def arreter(self):
        if self.programme.poll() is None:
            self.programme.kill()
            self.programme.wait()
        self.sortie.close()
        self.erreurs.close()

    def verifier_statut(self, attendu):
        """The program ends by itself, with exit status `attendu`."""
        try:
            statut = self.programme.wait(DELAI)
        except subprocess.TimeoutExpired:
            raise Echec("the program did not end")
        self.sortie.flush()
        self.erreurs.flush()
        self.assertEqual(statut, attendu, "standard output %r, standard error %r"
                         % (self.lu("stdout"), self.lu("stderr")))

    def lu(self, nom):
        with open(self.chemin(nom), "rb") as f:
            return f.read()

    def image(self):
        return attendre(lambda: self.x.image(self.w), "a picture of the window")

    def titre(self):
        return self.x.titre(self.w)

    def cycle(self):
        """The cycle the title shows, or None."""
        m = re.search(r"cycle (\d+)", self.titre())
        return int(m.group(1)) if m else None

    def attendre_titre(self, motif):
        return attendre(lambda: re.search(motif, self.titre()), "a title matching %r (it is %r)"
                        % (motif, self.titre()))

    def attendre_texte(self, attendu, curseur, quoi):
        """Waits for the text screen `attendu`, with the cursor at `curseur`
        (on or off: it blinks); with None, no cursor at all."""
        sans = attendu.image()
        avec = attendu.image(curseur) if curseur else sans
        dernier = []

        def vu():
            im = self.texte_vu()
            dernier[:] = [im]
            return im is not None and (im == sans or im == avec) and im
        try:
            return attendre(vu, quoi)
        except Echec:
            im = dernier[0] if dernier else None
            if im is not None:
                d = im.differences(sans)
                raise Echec("waited for %s: %d pixels differ, first at %s" % (quoi, len(d), d[:5]))
            raise

    def texte_vu(self):
        """The text screen shown (scale 1), centred in the world's 640 x 480
        place, black around; None when the window shows something else."""
        im = self.x.image(self.w)
        if im is None or (im.largeur, im.hauteur) != (640, 480):
            return None
        if im.seule_couleur_hors(0, 40, 640, 440) != NOIR:
            return None
        return im.recadree(0, 40, 640, 400)

    def entrer_nombre(self, texte="25"):
        self.x.taper(self.w, texte)
        self.x.touches("Return")

    def demarrer_gestionnaire(self):
        """A window manager on the display (fullscreen is its), until the test ends."""
        if shutil.which("openbox") is None:
            raise Echec("openbox is not installed: the fullscreen test needs a window manager (Debian: openbox)")
        gestionnaire = subprocess.Popen(["openbox", "--sm-disable"], env=self.x.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (gestionnaire.kill(), gestionnaire.wait()))
        # Ready once it tells the desktops apart.
        attendre(lambda: self.x.outil("get_desktop"), "the window manager")

    def mener_jusqua(self, quand, png, *autres):
        """A run of seed 7 writing its snapshot to `png` (and the outputs
        `autres`), brought to `quand`: "running", or "step" (step mode,
        waiting at a slot)."""
        self.lancer("--seed", "7", "--scale", "1", "--snapshot", png, *autres)
        self.entrer_nombre()
        self.attendre_monde()
        self.attendre_titre(r" - running$")
        if quand == "step":
            self.x.taper(self.w, "a")
            self.attendre_titre(r"step by step, ant \d+$")

    def attendre_monde(self):
        self.attendre_titre(r" - cycle \d+ - ")
        self.assertEqual(self.x.taille(self.w), (640 * self.echelle, 480 * self.echelle))

    def fourmis_visibles(self, im):
        return sum(im.codes[y * 640 + 1:y * 640 + 639].count(BLANC) for y in range(1, 450))

    def attendre_fourmis(self, n):
        def vues():
            im = self.image()
            if (im.largeur, im.hauteur) != (640 * self.echelle, 480 * self.echelle):
                return None
            im = im.reduite(self.echelle)
            return im if self.fourmis_visibles(im) >= n else None
        return attendre(vues, "%d ants to be seen" % n)

    echelle = 1


# ------------------------------------------------------------------- tests

class Saisie(Fenetre):
    """The text screen of the number of ants."""

    # The number taken is held on the screen as users see it.
    tenue_ms = None

    def test_the_number_is_typed_at_the_cursor_and_echoed_from_column_50(self):
        self.lancer("--seed", "7", "--scale", "1")
        # One size for both screens.
        self.assertEqual(self.x.taille(self.w), (640, 480))
        self.assertIn("number of ants", self.titre())
        ecran = ecran_de_saisie()
        # The cursor blinks right after the question: it is seen on and off.
        for etat in (ecran.image((3, 42)), ecran.image()):
            attendre(lambda: self.texte_vu() == etat, "the entry screen with the cursor %s"
                     % ("on" if etat != ecran.image() else "off"))
        # Typed characters appear at the cursor, Backspace takes one back.
        self.x.taper(self.w, "29")
        self.attendre_texte(ecran.ecrire(3, 42, b"29"), (3, 44), "the echo of 29")
        self.x.touches("BackSpace")
        attendu = ecran_de_saisie().ecrire(3, 42, b"2")
        self.attendre_texte(attendu, (3, 43), "the 9 taken back")
        self.x.taper(self.w, "5")
        self.attendre_texte(attendu.ecrire(3, 42, b"25"), (3, 44), "the echo of 25")
        self.x.touches("Return")
        # The number taken, written back from column 50; no cursor any more.
        self.attendre_texte(attendu.ecrire(3, 50, b" 25 "), None, "the number taken, from column 50")
        # It stays there a moment (a second from Enter) before the world.
        pris = attendu.ecrire(3, 50, b" 25 ").image()
        tenir(lambda: self.texte_vu() == pris, "the number taken on the screen", 0.3)
        self.attendre_titre(r"\b25 ants\b")
        self.attendre_monde()

    def test_a_refused_number_is_asked_again(self):
        self.lancer("--seed", "7", "--scale", "1")
        self.attendre_texte(ecran_de_saisie(), (3, 42), "the entry screen")
        refuse = refuser_lignes(self, lambda texte: self.x.taper(self.w, texte), lambda: self.x.touches("Return"),
                                lambda: self.assertEqual(self.x.taille(self.w), (640, 480)))
        self.entrer_nombre("3")
        self.attendre_texte(refuse.ecrire(3, 42, b"3").ecrire(3, 50, b" 3 "), None, "3 taken")
        self.attendre_titre(r"\b3 ants\b")


class Monde(Fenetre):
    """The graphics world, its ants and its pace."""

    def reference(self):
        """The world after cycle 1, from a headless run with the same seed."""
        r = subprocess.run([EXE, "--headless", "--seed", "7", "--cycles", "1", "--snapshot",
                            self.chemin("ref.png")], input=b"25\n", stdout=subprocess.DEVNULL,
                           timeout=DELAI)
        self.assertEqual(r.returncode, 0)
        return lire_png(self.chemin("ref.png"))

    def test_the_world_is_drawn_the_ants_come_out_and_the_pace_climbs_its_ladder(self):
        ref = self.reference()
        # The scene as it must be drawn: walls, food blocks, nest ring.
        for x in range(640):
            self.assertIn(ref.px(x, 0), (ROUGE, MARRON))
            self.assertIn(ref.px(x, 450), (ROUGE, MARRON))
        for x, y in [(208, 144), (231, 159), (512, 96), (551, 143)]:
            self.assertEqual(ref.px(x, y), MARRON)
        for dx, dy in [(0, 6), (3, 5), (4, 4), (6, 0), (-6, -1)]:
            self.assertEqual(ref.px(320 + dx, 225 + dy), GRIS)
        # Under the wall, ground: where the window writes its status line.
        self.assertEqual(set(ref.codes[Y_BANDE * 640:]), {NOIR})

        self.lancer("--seed", "7", "--scale", "1")
        self.entrer_nombre()
        self.attendre_monde()

        def conforme(im):
            # Ants only ever turn ground or food into ant or ground: walls,
            # nest and untouched food stay what the reference has.
            if im is None or (im.largeur, im.hauteur) != (640, 480):
                return False
            for i, (v, r) in enumerate(zip(im.codes[:Y_BANDE * 640], ref.codes)):
                if v != r and not (r in (NOIR, MARRON, BLANC) and v in (NOIR, BLANC)):
                    self.ecart = (i % 640, i // 640, v, r)
                    return False
            return True
        self.ecart = None
        try:
            attendre(lambda: conforme(self.x.image(self.w)), "the world of seed 7")
        except Echec:
            if self.ecart is None:
                raise
            raise Echec("the world of seed 7: pixel (%d, %d) is %d, not %d" % self.ecart)
        im = self.attendre_fourmis(5)
        self.assertTrue(conforme(im))
        self.assertNotIn(HORS_PALETTE, im.codes)
        self.attendre_titre(r"^fourmiliere - 25 ants - seed 7 - cycle \d+ - 200 cycles/s - running$")
        # The status line says it too, and where the help is.
        attendre(lambda: re.fullmatch(r"running cycle \d+ pace 200, reached \d+ seed 7 Space pause F1 help",
                                      ligne_etat(self.image())), "the status line")
        # In the same window: the ladder of paces.
        self.echelle_des_allures()

    def cadence(self, duree=0.75):
        """Cycles a second, from the title: between two of its changes at
        least `duree` seconds apart, each seen as it is written (the title
        holds the cycle at the moment it is written)."""
        def changement(apres):
            return attendre(lambda: (lambda c: (c, time.monotonic()) if c is not None and c != apres else None)(
                self.cycle()), "the cycle in the title to change", pause=0.005)
        c0, t0 = changement(self.cycle())
        c1, t1 = changement(c0)
        while t1 - t0 < duree:
            c1, t1 = changement(c1)
        return (c1 - c0) / (t1 - t0)

    def temps_processeur(self, cycles=200):
        """Share of one core the program used while `cycles` cycles ran."""
        def lu():
            with open("/proc/%d/stat" % self.programme.pid) as f:
                champs = f.read().rsplit(")", 1)[1].split()
            return (int(champs[11]) + int(champs[12])) / os.sysconf("SC_CLK_TCK")
        c0 = attendre(self.cycle, "a cycle in the title")
        a, t0 = lu(), time.monotonic()
        attendre(lambda: self.cycle() >= c0 + cycles, "%d cycles" % cycles)
        return (lu() - a) / (time.monotonic() - t0)

    def test_the_pace_is_kept_and_changed_with_plus_and_minus_and_a_paced_run_sleeps(self):
        # At the scale the display gives: the most to draw.
        self.lancer("--seed", "7", "--speed", "100")
        self.entrer_nombre()
        self.attendre_titre(r"100 cycles/s - running")
        # The title shows the cycle at most a quarter of a second late.
        c = self.cadence()
        self.assertLess(c, 100 * 1.1 + 10)
        self.assertGreater(c, 100 * 0.3)
        self.x.taper(self.w, "+")
        self.attendre_titre(r"200 cycles/s - running")
        self.assertLess(self.cadence(), 200 * 1.1 + 10)
        part = self.temps_processeur()
        sys.stderr.write("processor time of a run at 200 cycles/s: %.1f %% of a core\n" % (100 * part))
        # A loop that spins instead of sleeping takes the whole core.
        self.assertLess(part, 0.3)
        self.x.touches("minus", "minus")
        self.attendre_titre(r" 50 cycles/s - running")
        self.assertLess(self.cadence(), 50 * 1.1 + 10)

    def echelle_des_allures(self):
        """From 200 cycles a second, running: the ladder and the pace reached."""
        self.attendre_titre(r" - 200 cycles/s - running$")
        # Down the ladder and back: 200 is never lost.
        for touche, allure in [("minus", "100"), ("minus", "50"), ("minus", "20"), ("plus", "50"),
                               ("plus", "100"), ("plus", "200"), ("plus", "500"), ("plus", "1000")]:
            self.x.touches(touche)
            self.attendre_titre(r" - %s cycles/s - running$" % allure)
        self.x.touches("F7")
        self.attendre_titre(r" - 200 cycles/s - running$")
        # Past the last step, unpaced, with the pace reached beside it.
        for _ in range(12):
            self.x.touches("plus", delai_ms=60)
        self.attendre_titre(r" - unpaced, \d+ cycles/s - running$")
        self.x.touches("F7")
        self.attendre_titre(r" - 200 cycles/s - running$")


class PasAPas(Fenetre):
    """Step mode: one ant slot per key."""

    def attente(self):
        m = re.search(r"cycle (\d+) - .* - step by step, ant (\d+)$", self.titre())
        return (int(m.group(1)), int(m.group(2))) if m else None

    def marque(self, im):
        """The screen pixel marked by the yellow ring of a wait, or None."""
        jaunes = im.ou(JAUNE)
        if not jaunes:
            return None
        xs, ys = [p[0] for p in jaunes], [p[1] for p in jaunes]
        self.assertEqual((max(xs) - min(xs), max(ys) - min(ys)), (4, 4), "the ring is 5 x 5")
        return (min(xs) + 2, min(ys) + 2)

    def ecarts(self, avant, apres):
        """The pixels that differ, but for those under the marks' rings."""
        sous = set()
        for m in (self.marque(avant), self.marque(apres)):
            if m:
                sous |= {(m[0] + dx, m[1] + dy) for dx in range(-2, 3) for dy in range(-2, 3)
                         if max(abs(dx), abs(dy)) == 2}
        return [p for p in apres.differences(avant) if p not in sous and p[1] < Y_BANDE]

    def attente_suivante(self, position):
        return attendre(lambda: (lambda a: a if a and a != position else None)(self.attente()),
                        "the next step-mode wait")

    def test_each_key_lets_one_ant_take_its_step_and_f6_leaves_every_time(self):
        self.lancer("--seed", "7", "--scale", "1")
        self.entrer_nombre()
        self.attendre_monde()
        self.attendre_fourmis(3)
        self.x.taper(self.w, "a")
        position = attendre(self.attente, "the first step-mode wait")
        # The picture stands still while the program waits; the ant of the
        # slot is marked (or the nest, where an ant waits to start).
        avant = attendre(lambda: (lambda im: im if self.marque(im) else None)(self.image()), "the mark")
        tenir(lambda: self.image() == avant and self.attente() == position, "the picture standing still", 0.3)
        marques = set()

        pas = 0
        for _ in range(30):
            self.x.touches("x")
            cycle, case = position
            suivante = (cycle, case + 1) if case < 25 else (cycle + 1, 1)
            position = self.attente_suivante(position)
            self.assertEqual(position, suivante)
            apres = attendre(lambda: (lambda im: im if self.marque(im) and self.marque(im) != self.marque(avant)
                                      or self.marque(im) == NID else None)(self.image()), "the mark moved")
            m = self.marque(apres)
            # The status line names the slot, and how to leave step mode.
            attendre(lambda: ligne_etat(self.image()) == "step by step, ant %d cycle %d F8 slot F9 cycle F6 leave F1 help"
                     % (position[1], position[0]), "the status line of slot %d" % position[1])
            # An ant is drawn where it stands, but on the nest.
            self.assertTrue(m == NID or apres.px(*m) in (BLANC, GRIS), "the mark is on %s" % (m,))
            marques.add(m)
            d = self.ecarts(avant, apres)
            # One ant step: at most its old pixel cleared and its new one drawn.
            self.assertLessEqual(len(d), 2, d)
            if len(d) == 2:
                (x1, y1), (x2, y2) = d
                self.assertEqual(abs(x1 - x2) + abs(y1 - y2), 1, d)
                self.assertEqual(sorted(apres.px(x, y) for x, y in d), [NOIR, BLANC], d)
            pas += bool(d)
            avant = apres
        self.assertGreaterEqual(pas, 3)
        self.assertGreaterEqual(len(marques), 3)

        # A key that types nothing is no key.
        cycle, case = position
        self.x.touches("F10", "shift")
        self.x.touches("x")
        position = self.attente_suivante(position)
        self.assertEqual(position, (cycle, case + 1) if case < 25 else (cycle + 1, 1))

        # Two keys pressed together: the second waits at the next poll and
        # ends step mode; the run goes on.
        self.x.touches("x", "g", delai_ms=10)
        self.attendre_titre(r" - running$")
        # F6 leaves step mode every time; then f stops the run.
        for fois in range(8):
            with self.subTest(fois=fois):
                self.x.taper(self.w, "a")
                attendre(self.attente, "a step-mode wait")
                # Once the wait is shown, or pressed at once: F6 leaves either way.
                if fois % 2:
                    attendre(lambda: ligne_etat(self.image()).startswith("step by step"), "the wait shown")
                self.x.touches("F6")
                self.attendre_titre(r" - running$")
                tenir(lambda: re.search(r" - running$", self.titre()), "running", 0.1)
        self.x.taper(self.w, "f")
        self.attendre_titre(r" - ended: ")
        self.x.touches("q")
        self.verifier_statut(0)


class Pause(Fenetre):
    """The window's pause: the cycles held, the run unchanged."""

    def test_a_paused_run_holds_its_cycle_and_ends_the_same(self):
        # The same run with pauses (F5, Pause, Space) and without: the same
        # last picture, cycle for cycle.
        # The run without pauses is a headless one, whose last picture is the
        # window's (Aide).
        png = {False: self.chemin("pause-False.png"), True: self.chemin("pause-True.png")}
        r = subprocess.run([EXE, "--headless", "--seed", "7", "--cycles", "200", "--snapshot", png[False]],
                           input=b"25\n", stdout=subprocess.DEVNULL, timeout=DELAI)
        self.assertEqual(r.returncode, 0)
        self.lancer("--seed", "7", "--scale", "1", "--cycles", "200", "--snapshot", png[True])
        self.entrer_nombre()
        self.attendre_monde()
        for touche in ("F5", "Pause", "space"):
            attendre(lambda: (self.cycle() or 0) > 20, "some cycles")
            self.x.touches(touche)
            self.attendre_titre(r" - paused$")
            tenu = self.cycle()
            avant = self.image()
            tenir(lambda: self.cycle() == tenu and self.image() == avant, "the pause of " + touche, 0.3)
            # A key for the colony typed during the pause waits
            # for it; x changes nothing in the run.
            self.x.taper(self.w, "x")
            self.x.touches(touche)
            self.attendre_titre(r" - running$")
            attendre(lambda: self.cycle() > tenu, "the cycles going on")
        self.attendre_titre(r" - ended: ")
        self.x.touches("q")
        self.verifier_statut(0)
        self.assertEqual(lire_png(png[True]), lire_png(png[False]))

    def test_space_is_a_key_of_the_colony_in_step_mode(self):
        self.lancer("--seed", "7", "--scale", "1")
        self.entrer_nombre()
        self.attendre_monde()
        self.x.taper(self.w, "a")
        m = attendre(lambda: re.search(r"step by step, ant (\d+)$", self.titre()), "a wait")
        self.x.touches("space")
        attendre(lambda: (lambda n: n and n.group(1) != m.group(1))(
            re.search(r"step by step, ant (\d+)$", self.titre())), "the next slot")
        self.assertNotIn("paused", self.titre())


class Taille(Fenetre):
    """Any size: the picture whole and sharp, centred on black."""

    def monde_vu(self, taille, attendu=None):
        """The world in a window of inside `taille`, at scale 1 (once it is
        `attendu`, when given: a picture being redrawn is waited out)."""
        l, h = taille
        e = max(1, min(l // 640, h // 480))
        x, y = (l - 640 * e) // 2, (h - 480 * e) // 2

        def vu():
            im = self.x.image(self.w)
            if im is None or (im.largeur, im.hauteur) != taille or im.seule_couleur_hors(x, y, 640 * e, 480 * e) != NOIR:
                return None
            try:
                vue = im.recadree(x, y, 640 * e, 480 * e).reduite(e)
            except Echec:
                return None
            return vue if attendu is None or vue == attendu else None
        return attendre(vu, "the world, whole and sharp, in %dx%d" % taille)

    def test_resized_and_fullscreen_the_picture_stays_whole_and_sharp(self):
        self.lancer("--seed", "7", "--scale", "1")
        self.entrer_nombre()
        self.attendre_monde()
        self.attendre_fourmis(5)
        self.x.touches("F5")
        self.attendre_titre(r" - paused$")
        ref = self.monde_vu((640, 480))
        for taille in [(1000, 700), (1280, 1001), (1123, 977), (641, 481)]:
            with self.subTest(taille=taille):
                self.x.redimensionner(self.w, *taille)
                attendre(lambda: self.x.taille(self.w) == taille, "the window at %dx%d" % taille)
                self.monde_vu(taille, ref)
        self.assertRegex(self.titre(), r" - paused$")

    def test_fullscreen_and_back(self):
        self.demarrer_gestionnaire()
        self.lancer("--seed", "7", "--scale", "1")
        self.entrer_nombre()
        self.attendre_monde()
        self.attendre_fourmis(5)
        self.x.touches("F5")
        self.attendre_titre(r" - paused$")
        avant = self.x.taille(self.w)
        ref = self.monde_vu(avant)
        # F11 and Alt+Enter switch it, on the text screen too.
        for touche in ("F11", "alt+Return"):
            with self.subTest(touche=touche):
                self.x.touches(touche)
                attendre(lambda: self.x.taille(self.w) == (1280, 1024), "fullscreen")
                self.monde_vu((1280, 1024), ref)
                self.x.touches(touche)
                attendre(lambda: self.x.taille(self.w) == avant, "back in a window")
                self.monde_vu(avant, ref)
        self.assertRegex(self.titre(), r" - paused$")

    def test_a_scale_too_large_for_the_display_is_refused(self):
        r = subprocess.run([EXE, "--scale", "3"], env=self.x.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=DELAI)
        self.assertEqual(r.returncode, 2)
        lignes = r.stderr.decode().splitlines()
        self.assertEqual(lignes, ["fourmiliere: --scale 3 is too large for this display (1280 x 1024 free: "
                                  "--scale 2 at most)"])
        # The largest that fits is taken, and the window is on the display.
        self.lancer("--seed", "7", "--scale", "2")
        self.assertEqual(self.x.taille(self.w), (1280, 960))


class Aide(Fenetre):
    """F1: the keys and the colours, over the picture, never in the world."""

    def test_the_help_shows_over_the_picture_and_hides(self):
        self.lancer("--seed", "7", "--scale", "1", "--cycles", "200", "--snapshot", self.chemin("aide.png"))
        self.entrer_nombre()
        self.attendre_monde()
        self.attendre_fourmis(3)
        self.x.touches("F5")
        self.attendre_titre(r" - paused$")
        avant = self.image()
        self.x.touches("F1")
        avec = attendre(lambda: (lambda im: im if im != avant else None)(self.image()), "the help")
        d = avec.differences(avant)
        xs, ys = [p[0] for p in d], [p[1] for p in d]
        # A box in the middle, in blue, with white and yellow text.
        gauche, haut, droite, bas = min(xs), min(ys), max(xs), max(ys)
        self.assertLess(abs((gauche + droite) - 639), 24)
        self.assertLess(abs((haut + bas) - 479), 40)
        boite = avec.recadree(gauche, haut, droite - gauche + 1, bas - haut + 1)
        for c in (BLEU, BLANC, JAUNE, ROUGE, MARRON, GRIS):
            self.assertIn(c, boite.codes)
        self.x.touches("F1")
        attendre(lambda: self.image() == avant, "the help hidden, the picture as before")
        # Shown while the run goes on to its end: the snapshot is the world only.
        self.x.touches("F1", "F5")
        self.attendre_titre(r" - ended: ")
        self.assertNotEqual(self.image(), lire_png(self.chemin("aide.png")))
        r = subprocess.run([EXE, "--headless", "--seed", "7", "--cycles", "200", "--snapshot",
                            self.chemin("ref.png")], input=b"25\n", stdout=subprocess.DEVNULL, timeout=DELAI)
        self.assertEqual(r.returncode, 0)
        self.assertEqual(lire_png(self.chemin("aide.png")), lire_png(self.chemin("ref.png")))
        # Without the help, and without the status line and the end's box (F4).
        self.x.touches("F1", "F4")
        attendre(lambda: self.image() == lire_png(self.chemin("ref.png")), "the last picture without the help")
        self.x.touches("q")
        self.verifier_statut(0)


class Nouvelle(Fenetre):
    """Another run in the same window."""

    def reference(self, n, graine, cycles):
        chemin = self.chemin("ref-%d-%d.png" % (n, graine))
        r = subprocess.run([EXE, "--headless", "--seed", str(graine), "--cycles", str(cycles), "--snapshot",
                            chemin], input=b"%d\n" % n, stdout=subprocess.DEVNULL, timeout=DELAI)
        self.assertEqual(r.returncode, 0)
        return lire_png(chemin)

    def test_after_the_end_and_from_f12(self):
        png = self.chemin("x.png")
        self.lancer("--seed", "7", "--scale", "1", "--cycles", "50", "--speed", "0", "--snapshot", png)
        self.entrer_nombre("25")
        self.attendre_titre(r"^fourmiliere - 25 ants - seed 7 - cycle 50 - .* - ended: ")
        # s: the same seed, a new number.
        self.x.taper(self.w, "s")
        self.attendre_titre(r"^fourmiliere - number of ants\?$")
        self.attendre_texte(ecran_de_saisie(), (3, 42), "the entry screen again")
        self.entrer_nombre("10")
        self.attendre_titre(r"^fourmiliere - 10 ants - seed 7 - cycle 50 - .* - ended: ")
        self.assertEqual(lire_png(png), self.reference(10, 7, 50))
        # n: a new seed from the clock.
        self.x.taper(self.w, "n")
        self.attendre_titre(r"number of ants\?$")
        self.entrer_nombre("5")
        graine = int(self.attendre_titre(r"^fourmiliere - 5 ants - seed (\d+) - cycle 50 - .* - ended: ").group(1))
        self.assertEqual(lire_png(png), self.reference(5, graine, 50))
        self.x.touches("q")
        self.verifier_statut(0)
        self.arreter()

        # F12 asks first; any other key goes on with the run.
        self.lancer("--seed", "7", "--scale", "1", "--snapshot", png)
        self.entrer_nombre("25")
        self.attendre_monde()
        self.x.touches("F12")
        self.attendre_titre(r" - new run\? ")
        self.x.taper(self.w, "x")
        self.attendre_titre(r" - running$")
        self.x.touches("F12")
        self.attendre_titre(r" - new run\? ")
        self.x.taper(self.w, "s")
        self.attendre_titre(r"number of ants\?$")
        self.entrer_nombre("3")
        self.attendre_titre(r"^fourmiliere - 3 ants - seed 7 - cycle \d+ - 200 cycles/s - running$")
        self.x.fermer_fenetre(self.w)
        self.verifier_statut(0)

    def test_each_run_streams_its_whole_statistics(self):
        # The stream to the standard output starts again with each run: its
        # header, then every row, as a headless run of the same prints.
        def headless(n):
            r = subprocess.run([EXE, "--headless", "--seed", "7", "--cycles", "30", "--stats", "-"],
                               input=b"%d\n" % n, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               timeout=DELAI)
            self.assertEqual(r.returncode, 0)
            return r.stdout
        self.lancer("--seed", "7", "--scale", "1", "--cycles", "30", "--speed", "0", "--stats", "-")
        self.entrer_nombre("25")
        self.attendre_titre(r"^fourmiliere - 25 ants - seed 7 - cycle 30 - .* - ended: ")
        self.x.taper(self.w, "s")
        self.attendre_titre(r"^fourmiliere - number of ants\?$")
        self.entrer_nombre("10")
        self.attendre_titre(r"^fourmiliere - 10 ants - seed 7 - cycle 30 - .* - ended: ")
        self.x.touches("q")
        self.verifier_statut(0)
        self.assertEqual(self.lu("stdout"), headless(25) + headless(10))


class Fin(Fenetre):
    """The end of the run: the last picture stays; n, s, q, Escape act, no other key."""

    echelle = 2

    def test_the_last_picture_stays_and_is_the_snapshot(self):
        for fin in ("f", "--cycles"):
            with self.subTest(fin=fin):
                args = ["--seed", "7", "--scale", "2", "--snapshot", self.chemin(fin + ".png"),
                        "--dump", self.chemin(fin + ".tsv")]
                if fin == "--cycles":
                    args += ["--cycles", "300", "--speed", "0"]
                self.lancer(*args)
                self.entrer_nombre()
                self.attendre_monde()
                if fin == "f":
                    self.attendre_fourmis(3)
                    self.x.taper(self.w, "f")
                titre = self.attendre_titre(r" - ended: ").string
                if fin == "--cycles":
                    self.assertIn(" - cycle 300 - ", titre)
                cycle = int(re.search(r" - cycle (\d+) - ", titre).group(1))
                derniere = self.image()
                # What the keys do now: on the status line, and in a box over the world.
                self.assertEqual(ligne_etat(derniere, e=2),
                                 "ended cycle %d seed 7 n new run s same seed q quit F1 help" % cycle)
                self.assertEqual(boite(derniere.reduite(2)),
                                 ["The run has ended, at cycle %d." % cycle, "n a new run, with a new seed",
                                  "s a new run, with the same seed", "q quit (Escape, or closing the window, too)",
                                  "Left PgUp Home, the bar: an earlier cycle; F5 goes on from it",
                                  "The colony's other keys do nothing. F1 help, F4 hides this."])
                # The colony's other keys do nothing: the picture stays, the program waits
                # (the timeline's keys still go back in the run, test_temps.Fin).
                # Without the status line and the box (F4, read after them),
                # once unscaled, the window shows the snapshot pixel for pixel.
                self.x.touches("space", "x", "Return", "a", "F9", "F4")
                attendre(lambda: self.image().reduite(2) == lire_png(self.chemin(fin + ".png")), "the snapshot")
                self.assertIsNone(self.programme.poll())
                self.x.touches("F4")
                attendre(lambda: self.image() == derniere, "the last picture as it was")
                self.assertEqual(len(self.lu(fin + ".tsv").splitlines()), 1 + 25)
                self.x.touches("q" if fin == "f" else "Escape")
                self.verifier_statut(0)
                self.arreter()


class Fermeture(Fenetre):
    """The window's close button."""

    def test_closing_the_window(self):
        # (when, exit status, outputs written)
        cas = [("entry", 1, False), ("running", 0, True), ("step", 0, True), ("ended", 0, True)]
        for quand, statut, sorties in cas:
            with self.subTest(quand=quand):
                png = self.chemin(quand + ".png")
                if quand == "entry":
                    self.lancer("--seed", "7", "--scale", "1", "--snapshot", png)
                else:
                    self.mener_jusqua("step" if quand == "step" else "running", png)
                if quand == "ended":
                    self.x.taper(self.w, "f")
                    self.attendre_titre(r" - ended: ")
                self.x.fermer_fenetre(self.w)
                self.verifier_statut(statut)
                self.assertEqual(os.path.exists(png), sorties)
                if quand == "entry":
                    # The window was the input: it ended before a number.
                    self.assertIn("Entrée terminée avant le nombre de fourmis".encode(), self.lu("stderr"))
                self.arreter()


class Perte(Fenetre):
    """A run ended from outside the window: its outputs are still written,
    and its record ends as it did, so that its replay ends the same way."""

    def test_a_signal_or_a_lost_display_keeps_the_outputs(self):
        # (how, when, exit status, how the record ends)
        cas = [("signal", "running", 128 + signal.SIGTERM, "\nend signal 15 "),
               ("signal", "step", 128 + signal.SIGINT, "\nend signal 2 "),
               ("display lost", "running", 1, "\nend lost "), ("display lost", "step", 1, "\nend lost "),
               ("window destroyed", "running", 1, "\nend lost "), ("window destroyed", "step", 1, "\nend lost ")]
        for comment, quand, statut, fin in cas:
            with self.subTest(comment=comment, quand=quand):
                if self.x.serveur.poll() is not None:
                    self.x = EcranX()
                    self.addCleanup(self.x.fermer)
                nom = comment[0] + quand
                png, rep, tsv = (self.chemin(nom + e) for e in (".png", ".rep", ".tsv"))
                self.mener_jusqua(quand, png, "--record", rep, "--dump", tsv)
                if comment == "signal":
                    self.programme.send_signal(statut - 128)
                elif comment == "display lost":
                    self.x.fermer()
                else:
                    self.x.outil("windowclose", str(self.w))
                self.verifier_statut(statut)
                self.assertEqual(lire_png(png).largeur, 640)
                with open(rep) as f:
                    self.assertIn(fin, f.read())
                r = subprocess.run([EXE, "--headless", "--replay", rep, "--dump", self.chemin("p.tsv")],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   timeout=DELAI)
                self.assertEqual(r.returncode, statut, r.stderr)
                self.assertEqual(self.lu("p.tsv"), self.lu(nom + ".tsv"))
                self.arreter()


class Rejeu(Fenetre):
    """A session kept with --record, replayed headless and in the window."""

    def attente(self):
        m = re.search(r"cycle (\d+) - .* - step by step, ant (\d+)$", self.titre())
        return (int(m.group(1)), int(m.group(2))) if m else None

    def session(self, fin):
        """Plays a session: a corrected number, running, + and -, step mode
        with keys, step mode left; then the stop key, or the window closed
        while a slot waits or while the colony runs."""
        self.lancer("--seed", "7", "--scale", "1", "--speed", "200", "--record", self.chemin("r.rep"),
                    "--snapshot", self.chemin("w.png"), "--dump", self.chemin("w.tsv"),
                    "--movie", self.chemin("w.gif"))
        self.x.taper(self.w, "29")
        self.x.touches("BackSpace")
        self.entrer_nombre("5")
        self.attendre_fourmis(3)
        self.x.taper(self.w, "+")
        self.attendre_titre(r"500 cycles/s - running$")
        self.x.taper(self.w, "a")
        position = attendre(self.attente, "a step-mode wait")
        for touche in ("x", "minus", "y"):
            self.x.touches(touche)
            position = attendre(lambda: (lambda a: a if a and a != position else None)(self.attente()),
                                "the next step-mode wait")
        if fin == "closed in step mode":
            self.x.fermer_fenetre(self.w)
            self.verifier_statut(0)
            return None
        self.x.touches("x", "r", delai_ms=10)
        self.attendre_titre(r" - running$")
        # The - of step mode has halved the pace already.
        self.x.taper(self.w, "-")
        self.attendre_titre(r" 100 cycles/s - running$")
        # Some cycles at that pace.
        c = self.cycle()
        attendre(lambda: self.cycle() >= c + 10, "cycles at 100 a second")
        if fin == "closed while running":
            self.x.fermer_fenetre(self.w)
            self.verifier_statut(0)
            return None
        self.x.taper(self.w, "f")
        self.attendre_titre(r" - ended: ")
        # The last picture, without the status line and the end's box.
        self.x.touches("F4")
        derniere = attendre(lambda: (lambda im: im if not boite(im) else None)(self.image()), "the box hidden")
        self.x.touches("q")
        self.verifier_statut(0)
        return derniere

    def test_a_session_replays_exactly(self):
        for fin in ("stopped", "closed in step mode", "closed while running"):
            with self.subTest(fin=fin):
                derniere = self.session(fin)
                self.arreter()
                with open(self.chemin("r.rep")) as f:
                    garde = f.read()
                self.assertIn("\nants 25\n", garde)
                self.assertIn({"stopped": "\nend stop ", "closed in step mode": "\nend closed ",
                               "closed while running": "\nend closed "}[fin], garde)
                for touche in ("+", "-", "a", "x", "y") + (("r",) if fin != "closed in step mode" else ()):
                    self.assertRegex(garde, r"\nkey \d+:\d+:%s\n" % re.escape(touche))
                # Headless, from the file alone.
                r = subprocess.run([EXE, "--headless", "--replay", self.chemin("r.rep"),
                                    "--snapshot", self.chemin("p.png"), "--dump", self.chemin("p.tsv"),
                                    "--movie", self.chemin("p.gif")],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, timeout=DELAI)
                self.assertEqual(r.returncode, 0, r.stderr)
                rejoue = lire_png(self.chemin("p.png"))
                if derniere is not None:
                    self.assertEqual(rejoue, derniere)
                self.assertEqual(rejoue, lire_png(self.chemin("w.png")))
                self.assertEqual(self.lu("p.tsv"), self.lu("w.tsv"))
                self.assertEqual(self.lu("p.gif"), self.lu("w.gif"))

                # In the window: the keys typed do not reach the colony, and
                # the replay ends as the session did.
                self.lancer("--replay", self.chemin("r.rep"), "--scale", "1", "--speed", "200",
                            "--snapshot", self.chemin("q.png"))
                self.attendre_monde()
                self.x.taper(self.w, "af")
                if fin == "stopped":
                    self.attendre_titre(r" - ended: ")
                    self.x.touches("F4")
                    attendre(lambda: self.image() == rejoue, "the last picture of the replay")
                    self.x.touches("q")
                self.verifier_statut(0)
                self.assertEqual(lire_png(self.chemin("q.png")), rejoue)
                self.arreter()


class SansEcran(unittest.TestCase):
    """No display at all."""

    def test_without_a_display_the_program_says_so_and_ends(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        for ecran in (None, ":99999"):
            with self.subTest(display=ecran):
                if ecran:
                    env["DISPLAY"] = ecran
                r = subprocess.run([EXE, "--seed", "7"], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=DELAI)
                self.assertEqual(r.returncode, 1)
                self.assertEqual(r.stdout, b"")
                lignes = r.stderr.decode().splitlines()
                self.assertEqual(len(lignes), 1, lignes)
                self.assertIn("--headless", lignes[0])


if __name__ == "__main__":
    unittest.main()
