#!/usr/bin/env python3
"""The movie as its viewers get it: the GIF the program writes, decoded by a
decoder of its own (gif.py), frame by frame, against the pictures of
headless runs of the same colony.

    FOURMILIERE_EXE=build/fourmiliere python3 test_film.py -v
"""

import os
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, ICI)
sys.path.insert(0, os.path.join(ICI, "..", "fenetre"))
import gif  # noqa: E402
from test_fenetre import lire_png  # noqa: E402

EXE = os.environ.get("FOURMILIERE_EXE", "fourmiliere")
PALETTE = [(0, 0, 0), (0, 0, 0xAA), (0, 0xAA, 0), (0, 0xAA, 0xAA), (0xAA, 0, 0), (0xAA, 0, 0xAA),
           (0xAA, 0x55, 0), (0xAA, 0xAA, 0xAA), (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF),
           (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF), (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF),
           (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]


def rectangle_change(avant, apres):
    """The smallest rectangle that holds every pixel that changed; one pixel
    when none did."""
    xs, ys = [], []
    for y in range(480):
        a, b = avant[y * 640:(y + 1) * 640], apres[y * 640:(y + 1) * 640]
        if a != b:
            ys.append(y)
            xs += [x for x in range(640) if a[x] != b[x]]
    if not ys:
        return (0, 0, 1, 1)
    return (min(xs), ys[0], max(xs) - min(xs) + 1, ys[-1] - ys[0] + 1)


class Film(unittest.TestCase):

    def setUp(self):
        self.dossier = tempfile.mkdtemp(prefix="fourmiliere-film-")
        self.addCleanup(shutil.rmtree, self.dossier, True)

    def chemin(self, nom):
        return os.path.join(self.dossier, nom)

    def lancer(self, *args, entree=b"30\n"):
        r = subprocess.run([EXE, *args], input=entree, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r

    def images(self, nom):
        with open(self.chemin(nom), "rb") as f:
            return list(gif.images(f.read()))

    def cliche(self, cycles, *args):
        """The graphics screen at the end of cycle `cycles` of seed 3, 30 ants."""
        png = self.chemin("c%d.png" % cycles)
        self.lancer("--headless", "--seed", "3", "--cycles", str(cycles), "--snapshot", png, *args)
        return lire_png(png).codes

    def test_frame_k_is_the_screen_at_cycle_k_times_the_period(self):
        for periode, cycles in ((10, 95), (7, 49), (1, 6)):
            with self.subTest(periode=periode, cycles=cycles):
                self.lancer("--headless", "--seed", "3", "--cycles", str(cycles), "--movie",
                            self.chemin("m.gif"), "--frame-every", str(periode),
                            "--snapshot", self.chemin("fin.png"))
                images = self.images("m.gif")
                # Frame 0 the world before the first cycle, then one a
                # period, and the last picture unless it fell on a period.
                attendues = cycles // periode + 1 + (cycles % periode != 0)
                self.assertEqual(len(images), attendues)
                for toile, palette, _, _ in images:
                    self.assertEqual(palette, PALETTE)
                self.assertEqual(images[0][3], (0, 0, 640, 480))
                if periode == 10:
                    for avant, apres in zip(images, images[1:]):
                        self.assertEqual(apres[3], rectangle_change(avant[0], apres[0]))
                self.assertEqual(images[-1][0], lire_png(self.chemin("fin.png")).codes)
                for k in range(1, cycles // periode + 1, max(1, cycles // periode // 3)):
                    self.assertEqual(images[k][0], self.cliche(k * periode), "frame %d" % k)
                # The world before the ants came out: no ant drawn yet.
                self.assertNotIn(15, images[0][0])
                self.assertEqual(images[0][2], max(2, (periode + 1) // 2))
                self.assertGreater(images[-1][2], 100)

    def test_zoom_makes_each_screen_pixel_a_square_in_the_movie_and_the_snapshot(self):
        def agrandie(codes, z, l=640, h=480):
            return bytes(codes[(y // z) * l + x // z] for y in range(h * z) for x in range(l * z))
        self.lancer("--headless", "--seed", "3", "--cycles", "25", "--movie", self.chemin("un.gif"),
                    "--snapshot", self.chemin("un.png"))
        self.lancer("--headless", "--seed", "3", "--cycles", "25", "--movie", self.chemin("trois.gif"),
                    "--snapshot", self.chemin("trois.png"), "--zoom", "3")
        un, trois = self.images("un.gif"), self.images("trois.gif")
        self.assertEqual(len(trois), len(un))
        for a, b in zip(un, trois):
            self.assertEqual(b[0], agrandie(a[0], 3))
            self.assertEqual(b[2], a[2])
            x, y, l, h = a[3]
            self.assertEqual(b[3], (3 * x, 3 * y, 3 * l, 3 * h))
        png = lire_png(self.chemin("trois.png"))
        self.assertEqual((png.largeur, png.hauteur), (1920, 1440))
        self.assertEqual(png.codes, agrandie(lire_png(self.chemin("un.png")).codes, 3))

    def test_a_replay_makes_the_same_movie(self):
        self.lancer("--headless", "--seed", "3", "--cycles", "80", "--keys", "20:4:a,20:4:b,20:6:c,20:6:d",
                    "--record", self.chemin("r.rep"), "--movie", self.chemin("vif.gif"))
        self.lancer("--headless", "--replay", self.chemin("r.rep"), "--movie", self.chemin("rejeu.gif"),
                    entree=b"")
        with open(self.chemin("vif.gif"), "rb") as a, open(self.chemin("rejeu.gif"), "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_a_long_movie_stays_small_and_its_memory_flat(self):
        def pic(cycles):
            avant = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
            self.lancer("--headless", "--seed", "7", "--cycles", str(cycles), "--movie",
                        self.chemin("m%d.gif" % cycles), entree=b"200\n")
            return max(avant, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
        court = pic(200)
        long_ = pic(3000)
        # The peak of all the children so far: a long movie must not raise it.
        self.assertLess(long_ - court, 2048, "peak %d kB for 200 cycles, %d kB for 3000" % (court, long_))
        taille = os.path.getsize(self.chemin("m3000.gif"))
        sys.stderr.write("movie of 200 ants, 3000 cycles, a frame every 10: %d bytes\n" % taille)
        # 301 frames: whole screens would be some 30 MB.
        self.assertLess(taille, 2_000_000)


if __name__ == "__main__":
    unittest.main()
