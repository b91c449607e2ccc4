#!/usr/bin/env python3
"""The WebAssembly build run by Node against the native program: the same
command lines and inputs give the same exit status, the same standard output
and error, and byte for byte the same dump, snapshot and figures. (--plot
needs gnuplot, which a WebAssembly program cannot start.)

    FOURMILIERE_EXE=build/fourmiliere FOURMILIERE_WEB=build-web python3 test_node.py -v
"""

import os
import shutil
import subprocess
import tempfile
import unittest

EXE = os.environ.get("FOURMILIERE_EXE", "fourmiliere")
WEB = os.environ.get("FOURMILIERE_WEB", "build-web")
NODE = shutil.which("node") or "node"

# (number typed, options): seeds from 0 to 65535, 1 to 999 ants, key scripts
# that go step by step, change pace, type characters and stop.
COURSES = [
    ("1\n", ["--seed", "0", "--cycles", "2000"]),
    ("25\n", ["--seed", "7", "--cycles", "3000"]),
    ("200\n", ["--seed", "7", "--cycles", "1200"]),
    ("999\n", ["--seed", "65535", "--cycles", "250"]),
    ("999\n", ["--seed", "4242", "--cycles", "120", "--keys", "30:500:a,30:500:x,30:501:y,30:502:r"]),
    ("25\n", ["--seed", "7", "--cycles", "3000", "--keys", "3:5:a,3:5:x,3:6:r,40:1:f"]),
    ("60\n", ["--seed", "31337", "--cycles", "900", "--keys", "1:1:+,10:3:-,200:60:z,200:61:,,700:1:F"]),
    ("7\n", ["--seed", "12", "--cycles", "400", "--keys", "5:1:a,5:2:q,5:3:r,5:3:x,9:1::,9:2:,,300:7:F"]),
    # A refused line first, then the number.
    ("abc\n0\n 33 \n", ["--seed", "99", "--cycles", "700"]),
    # Another model: parameters that take the rules off their fast ways.
    ("120\n", ["--seed", "5", "--cycles", "1500", "--set", "rest=5", "--set", "exchange=off", "--set",
               "pull_balance=700", "--set", "wall_band=33", "--set", "crumbs=900", "--set", "dest_max=400"]),
    # Changes and paints during the run, the fast ways left and taken again.
    ("80\n", ["--seed", "8", "--cycles", "1500", "--change", "300:pull_balance=700", "--paint",
              "300:290,195,60,60:6", "--change", "800:pull_balance=2000", "--change", "800:exchange=off",
              "--paint", "900:-10,100,700,3:4"]),
]

# Runs that end otherwise: the status and the messages must agree too.
ECHECS = [
    ("", ["--headless", "--seed", "1", "--cycles", "5"]),               # input ended: 1
    ("5\n", ["--headless", "--seed", "1", "--cycles", "5", "--keys", "1:1:a"]),  # script ran out: 1
    ("5\n", ["--headless", "--cycles", "5", "--seed", "65536"]),        # bad command line: 2
    ("5\n", ["--headless", "--seed", "3"]),                             # no --cycles: 2
    ("5\n", ["--headless", "--seed", "3", "--cycles", "5", "--set", "rest=40000"]),  # bad parameter: 2
    ("5\n", ["--headless", "--seed", "3", "--cycles", "5", "--change", "2:crumbs=1"]),  # bad change: 2
    ("5\n", ["--bogus"]),
    ("5\n", ["--version"]),
]


class MemesOctets(unittest.TestCase):
    def setUp(self):
        self.dossier = tempfile.mkdtemp(prefix="fourmiliere-node-")
        self.addCleanup(shutil.rmtree, self.dossier, True)

    def lancer(self, qui, entree, options):
        """One run; its status, standard output and error, and the files it wrote."""
        d = os.path.join(self.dossier, qui)
        os.makedirs(d, exist_ok=True)
        commande = [EXE] if qui == "native" else [NODE, os.path.join(WEB, "fourmiliere.js")]
        fini = subprocess.run(commande + options, input=entree.encode(), cwd=d, capture_output=True,
                              timeout=300)
        fichiers = {}
        for nom in sorted(os.listdir(d)):
            with open(os.path.join(d, nom), "rb") as f:
                fichiers[nom] = f.read()
        return fini.returncode, fini.stdout, fini.stderr, fichiers

    def comparer(self, entree, options):
        natif = self.lancer("native", entree, options)
        node = self.lancer("node", entree, options)
        for quoi, a, b in zip(("status", "standard output", "standard error", "files"), natif, node):
            self.assertEqual(a, b, "%s differs" % quoi)
        return natif

    def test_the_runs_give_the_same_dump_and_snapshot(self):
        for entree, options in COURSES:
            with self.subTest(entree=entree, options=" ".join(options)):
                statut, _, _, fichiers = self.comparer(
                    entree, ["--headless", *options, "--dump", "ants.tsv", "--snapshot", "world.png",
                             "--stats", "figures.csv", "--stats-every", "50"])
                self.assertEqual(statut, 0)
                self.assertEqual(sorted(fichiers), ["ants.tsv", "figures.csv", "world.png"])
                self.assertEqual(fichiers["ants.tsv"].count(b"\n"), 1 + int(entree.split()[-1]))

    def test_the_outputs_on_the_standard_output_are_the_same(self):
        for sortie in ("--dump", "--snapshot", "--stats"):
            with self.subTest(sortie=sortie):
                statut, octets, _, _ = self.comparer("40\n", ["--headless", "--seed", "5", "--cycles", "300",
                                                             sortie, "-"])
                self.assertEqual(statut, 0)
                self.assertGreater(len(octets), 100)

    def test_runs_that_fail_fail_alike(self):
        for entree, options in ECHECS:
            with self.subTest(entree=entree, options=" ".join(options)):
                statut, _, _, _ = self.comparer(entree, options)
                self.assertIn(statut, (0, 1, 2))

    def test_replays_give_the_same_run(self):
        # Recorded by the native program, replayed by both: with standard
        # input closed, still open and silent, or giving a number (refused).
        for entree, options in COURSES[1:8]:
            with self.subTest(entree=entree, options=" ".join(options)):
                rejeu = os.path.join(self.dossier, "run-replay.txt")
                subprocess.run([EXE, "--headless", *options, "--record", rejeu], input=entree.encode(),
                               check=True, capture_output=True, timeout=300)
                statut, _, _, fichiers = self.comparer(
                    "", ["--headless", "--replay", rejeu, "--dump", "ants.tsv", "--snapshot", "world.png"])
                self.assertEqual(statut, 0)
                self.assertEqual(sorted(fichiers), ["ants.tsv", "world.png"])
        statut, _, erreurs, _ = self.comparer("25\n", ["--headless", "--replay", rejeu, "--dump", "-"])
        self.assertEqual(statut, 2)
        self.assertIn(b"standard input gives one too", erreurs)
        for qui in ("native", "node"):
            with self.subTest(entree="an open pipe that says nothing", qui=qui):
                commande = [EXE] if qui == "native" else [NODE, os.path.join(WEB, "fourmiliere.js")]
                with subprocess.Popen(commande + ["--headless", "--replay", rejeu, "--dump", "-"],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE) as p:
                    # Standard input stays open while the run goes: it is given a moment, not waited for.
                    sortie = p.stdout.read()
                    erreurs = p.stderr.read()
                    p.stdin.close()
                    p.wait(timeout=300)
                self.assertEqual((p.returncode, erreurs), (0, b""))
                self.assertEqual(sortie.count(b"\n"), 1 + 7)

    def test_an_output_that_cannot_be_written_fails_alike(self):
        options = ["--headless", "--seed", "2", "--cycles", "10", "--dump", "no/such/dir/ants.tsv"]
        statut, _, erreurs, _ = self.comparer("5\n", options)
        self.assertEqual(statut, 1)
        self.assertIn(b"no/such/dir/ants.tsv", erreurs)


if __name__ == "__main__":
    unittest.main()
