#!/usr/bin/env python3
"""Nothing lost, nothing left, nothing waited for forever: the faults a
hostile probe found in what the program did, each a case of a table run
through the real executable (memory under `ulimit -v`, sweeps and their
tables, records of runs that did not end normally, what `kill -9` leaves,
helper programs that hang, named pipes without a reader, messages).

Usage: test_pertes.py [-v] [Group ...]   (FOURMILIERE_EXE names the program)
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
import zlib

EXE = os.environ.get("FOURMILIERE_EXE", "fourmiliere")
# Every process a test starts, ended when the test ends, whatever it found.
PROCESSUS = []


class Processus:
    """The program (or a shell line) in a session of its own, so that what it
    starts goes with it when the test ends it."""

    def __init__(self, args, entree=b"", env=None, cwd=None, shell=False):
        tout = dict(os.environ, F=EXE, **(env or {}))
        commande = ["bash", "-c", args] if shell else [EXE, *args]
        self.p = subprocess.Popen(commande, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, env=tout, cwd=cwd, start_new_session=True)
        self.entree = entree
        PROCESSUS.append(self)

    def finir(self, delai):
        """(status, stdout, stderr), or a status of None when it outlived `delai`."""
        try:
            sortie, erreurs = self.p.communicate(self.entree, timeout=delai)
            statut = self.p.returncode
        except subprocess.TimeoutExpired:
            statut = None
        finally:
            self.tuer()
        if statut is None:
            sortie, erreurs = self.p.communicate()
        return statut, sortie, erreurs

    def lancer(self):
        """Starts it, standard input given and closed, without waiting."""
        self.p.stdin.write(self.entree)
        self.p.stdin.close()
        self.p.stdin = None
        return self

    def attendre(self, delai):
        """The status, or None when it outlived `delai`; what it wrote is then
        in `sortie` and `erreurs`."""
        try:
            statut = self.p.wait(timeout=delai)
        except subprocess.TimeoutExpired:
            statut = None
        self.tuer()
        self.sortie, self.erreurs = self.p.communicate()
        return statut

    def signal(self, s):
        self.p.send_signal(s)

    def tuer(self):
        try:
            os.killpg(self.p.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass


def executer(args, entree=b"", delai=60, **kw):
    return Processus(args, entree, **kw).finir(delai)


def shell(ligne, delai=60, **kw):
    return Processus(ligne, shell=True, **kw).finir(delai)


def cles(n):
    """A key script of n keys, all in order."""
    return ",".join("%d:1:%s" % (1 + i // 50, "abcdefghijklmnopqrstuvwxyz"[i % 26]) for i in range(n))


class Dossier(unittest.TestCase):
    def setUp(self):
        self.d = tempfile.mkdtemp(prefix="fourmiliere-pertes-")
        self.addCleanup(shutil.rmtree, self.d, True)
        self.addCleanup(self.tuer_tous)

    def tuer_tous(self):
        while PROCESSUS:
            p = PROCESSUS.pop()
            p.tuer()
            p.p.wait()
            for f in (p.p.stdin, p.p.stdout, p.p.stderr):
                if f:
                    f.close()

    def p(self, nom):
        return os.path.join(self.d, nom)

    def lire(self, nom):
        with open(self.p(nom), "rb") as f:
            return f.read()

    def restes(self, dossier=None):
        dossier = dossier or self.d
        return [n for n in os.listdir(dossier) if n.startswith(".fourmiliere-")]

    def gnuplot_qui_pend(self):
        """A folder whose gnuplot never ends, writing its process id where the test can find it."""
        faux = self.p("faux")
        os.makedirs(faux, exist_ok=True)
        with open(os.path.join(faux, "gnuplot"), "w") as f:
            f.write("#!/bin/sh\necho $$ >> %s\nexec sleep 600\n" % self.p("gnuplots"))
        os.chmod(os.path.join(faux, "gnuplot"), 0o755)
        self.addCleanup(self.tuer_gnuplots)
        tmp = self.p("tmp")
        os.makedirs(tmp, exist_ok=True)
        return {"PATH": faux + ":" + os.environ["PATH"], "TMPDIR": tmp}

    def gnuplots_vivants(self):
        if not os.path.exists(self.p("gnuplots")):
            return []
        vivants = []
        for pid in map(int, self.lire("gnuplots").split()):
            try:
                with open("/proc/%d/stat" % pid) as f:
                    if f.read().rsplit(")", 1)[1].split()[0] not in "ZX":
                        vivants.append(pid)
            except FileNotFoundError:
                pass
        return vivants

    def tuer_gnuplots(self):
        for pid in self.gnuplots_vivants():
            os.kill(pid, signal.SIGKILL)

    def commencee(self, proc):
        """Waits for the seed line that tells that a run without --seed began."""
        ligne = proc.p.stderr.readline()
        self.assertTrue(ligne.startswith(b"seed "), ligne)


BALAYAGE = ["experiment", "--ants", "5,40", "--seeds", "1-3", "--cycles", "300"]


class Memoire(Dossier):
    """What is asked bounds the memory, under `ulimit -v`."""

    def setUp(self):
        super().setUp()
        # A build with the address sanitizer reserves terabytes at start.
        s, o, e = shell('ulimit -v 1000000; "$F" --version')
        if s != 0 and b"Sanitizer" in e:
            self.skipTest("the sanitizers cannot run under ulimit -v")

    def test_table_de_la_memoire(self):
        cas = [
            # (name, shell line, status, what stdout and stderr must show, seconds at most)
            ("a sweep too large is refused before it is planned",
             'ulimit -v 1000000; "$F" experiment --ants 1-999 --seeds 0-65535 --cycles 1 --list',
             2, lambda o, e: b"too many" in e and o == b"", 5),
            ("--list streams, its runs sharing one key script",
             'ulimit -v 400000; "$F" experiment --ants 1-999 --seeds 0-29 --cycles 2000 --keys "%s" '
             '--list | wc -l; exit ${PIPESTATUS[0]}' % cles(1000),
             0, lambda o, e: o.strip() == b"29970", 60),
        ]
        for nom, ligne, statut, voir, secondes in cas:
            with self.subTest(nom):
                debut = time.monotonic()
                s, o, e = shell(ligne, delai=secondes + 30)
                self.assertEqual(s, statut, e[-500:])
                self.assertTrue(voir(o, e), (o[-200:], e[-500:]))
                self.assertLess(time.monotonic() - debut, secondes)


class Balayages(Dossier):
    """A sweep never loses a row, nor keeps a bad one."""

    def reference(self):
        s, o, e = executer(BALAYAGE)
        self.assertEqual(s, 0, e)
        return o

    def test_la_table_est_verifiee_avant_la_premiere_course(self):
        os.mkdir(self.p("dossier"))
        for nom, cible in [("missing folder", "absent/t.csv"), ("a folder", "dossier"),
                           ("a full device", "/dev/full")]:
            with self.subTest(nom):
                s, o, e = executer([*BALAYAGE, "--out", self.p(cible) if cible[0] != "/" else cible,
                                    "--snapshots", self.p("images")])
                self.assertEqual(s, 1, e)
                self.assertIn(b"cannot write", e)
                self.assertNotIn(b"runs in the table", e)
                self.assertFalse(os.path.exists(self.p("images")) and os.listdir(self.p("images")))

    def test_deux_balayages_sur_une_table(self):
        # The parts of one sweep, on one table at once: the second is refused,
        # the first goes on to its end.
        long = ["experiment", "--ants", "999", "--seeds", "1-6", "--cycles", "20000", "--jobs", "2",
                "--resume", "--out", self.p("t.csv")]
        premier = Processus([*long, "--shard", "1/2"]).lancer()
        for _ in range(50):
            if any(n.endswith(".lock") for n in os.listdir(self.d)):
                break
            time.sleep(0.01)
        s, o, e = executer([*long, "--shard", "2/2"])
        self.assertEqual(premier.attendre(120), 0)
        self.assertEqual(s, 1, e)
        self.assertIn(b"another sweep", e)
        self.assertEqual(self.lire("t.csv").count(b"\n"), 1 + 3)
        self.assertEqual([n for n in os.listdir(self.d) if n != "t.csv"], [])

    def test_resume_refait_les_lignes_abimees_ou_qui_n_ont_pas_fini_normalement(self):
        attendu = self.reference()
        lignes = attendu.split(b"\n")
        abimes = [
            ("a status that is no number", lambda l: l.replace(b",cycles,0,", b",cycles,xyz,")),
            ("ant steps cut short",
             lambda l: b",".join(f[:-1] + b"x" if i == 17 else f for i, f in enumerate(l.split(b",")))),
            ("an error row", lambda l: l.replace(b",cycles,0,300,", b",error,143,300,")),
        ]
        for nom, abimer in abimes:
            with self.subTest(nom):
                table = lignes[:]
                table[3] = abimer(table[3])
                self.assertNotEqual(table[3], lignes[3])
                with open(self.p("t.csv"), "wb") as f:
                    f.write(b"\n".join(table))
                s, o, e = executer([*BALAYAGE, "--out", self.p("t.csv"), "--resume"])
                self.assertEqual(s, 0, e)
                self.assertEqual(self.lire("t.csv"), attendu)

    def test_un_travailleur_arrete_par_un_signal_est_refait(self):
        long = ["experiment", "--ants", "999", "--seeds", "1-2", "--cycles", "40000", "--jobs", "2",
                "--out", self.p("t.csv")]
        s, attendu, e = executer(long[:-2])
        self.assertEqual(s, 0, e)
        balayage = Processus(long).lancer()
        travailleurs = []
        for _ in range(500):
            try:
                with open("/proc/%d/task/%d/children" % (balayage.p.pid, balayage.p.pid)) as f:
                    travailleurs = [int(x) for x in f.read().split()]
            except FileNotFoundError:
                pass
            if len(travailleurs) == 2:
                break
            time.sleep(0.01)
        time.sleep(0.2)
        for t in travailleurs:
            os.kill(t, signal.SIGTERM)
        self.assertEqual(balayage.attendre(120), 0)
        self.assertNotIn(b",error,143,", self.lire("t.csv"))
        s, o, e = executer([*long, "--resume"])
        self.assertEqual(s, 0, e)
        self.assertEqual(self.lire("t.csv"), attendu)

    def test_tables_lues_et_dessinees(self):
        attendu = self.reference()
        with open(self.p("parts.csv"), "wb") as f:
            f.write(b"\n" + attendu)
        cas = [
            ("a table with a leading blank line merges", ["experiment", "--merge", self.p("parts.csv")],
             lambda o: o == attendu),
            ("a picture when no run cleared half of the food",
             ["experiment", "--ants", "1,5", "--seeds", "1-2", "--cycles", "40", "--plot", self.p("p.png")],
             lambda o: self.lire("p.png").startswith(b"\x89PNG")),
        ]
        for nom, args, voir in cas:
            with self.subTest(nom):
                s, o, e = executer(args)
                self.assertEqual(s, 0, e)
                self.assertTrue(voir(o))


class Enregistrements(Dossier):
    """A run that did not end normally records how, and its replay ends the same way."""

    def test_table_des_fins(self):
        def script_epuise():
            return executer(["--headless", "--seed", "3", "--cycles", "10", "--keys", "3:1:a,3:2:x",
                             "--record", self.p("r.rep"), "--dump", self.p("d1.tsv")], b"5\n")[0]

        def signal_pendant_la_course():
            p = Processus(["--headless", "--cycles", "100000000", "--record", self.p("r.rep"),
                           "--dump", self.p("d1.tsv"), "--snapshot", self.p("w1.png")], b"300\n").lancer()
            self.commencee(p)
            time.sleep(0.3)
            p.signal(signal.SIGTERM)
            return p.attendre(60)

        def signal_a_l_attente():
            # As the window records a signal while slot 2 waits in step
            # mode: the same place as the key script's run out above.
            texte = "fourmiliere-replay 1\nseed 3\nants 5\nkey 3:1:a\nkey 3:2:x\nend signal 2 3:2 wait\n"
            with open(self.p("r.rep"), "w") as f:
                f.write(texte + "check %08x\n" % zlib.crc32(texte.encode()))
            return 130

        for nom, courir, statut, fin in [("a key script that ran out", script_epuise, 1, b"end script 3:2\n"),
                                         ("a signal at a step-mode wait", signal_a_l_attente, 130, b" wait\n"),
                                         ("a signal", signal_pendant_la_course, 143, b"end signal 15 ")]:
            with self.subTest(nom):
                self.assertEqual(courir(), statut)
                self.assertIn(fin, self.lire("r.rep"))
                s, o, e = executer(["--headless", "--replay", self.p("r.rep"), "--dump", self.p("d2.tsv"),
                                    "--snapshot", self.p("w2.png")])
                self.assertEqual(s, statut, e)
                self.assertEqual(self.lire("d2.tsv"), self.lire("d1.tsv"))
                if os.path.exists(self.p("w1.png")):
                    self.assertEqual(self.lire("w2.png"), self.lire("w1.png"))


class Restes(Dossier):
    """What `kill -9` leaves is removed by the next run."""

    def tuer_en_route(self, *options):
        p = Processus(["--headless", "--cycles", "100000000", *options], b"300\n").lancer()
        self.commencee(p)
        time.sleep(0.3)
        p.p.kill()
        p.attendre(30)

    def test_table_des_restes(self):
        os.mkdir(self.p("table"))
        cas = [
            ("a run's output beside the movie's", self.p("m.gif"),
             ["--headless", "--cycles", "3", "--ants", "3", "--dump", self.p("d.tsv")], self.d),
            ("a sweep's table beside it",
             self.p("table/m.gif"), [*BALAYAGE, "--out", self.p("table/t.csv"), "--resume"], self.p("table")),
        ]
        for nom, film, args, dossier in cas:
            with self.subTest(nom):
                self.tuer_en_route("--movie", film)
                self.assertEqual(len(self.restes(dossier)), 1)
                # A live process's file is never taken for a leftover.
                vivant = Processus(["--headless", "--cycles", "100000000", "--movie",
                                    os.path.join(dossier, "vivant.gif")], b"300\n").lancer()
                self.commencee(vivant)
                s, o, e = executer(args)
                self.assertEqual(s, 0, e)
                self.assertEqual(len(self.restes(dossier)), 1)
                vivant.attendre(0)

    def test_le_dossier_de_gnuplot_d_un_programme_tue(self):
        env = self.gnuplot_qui_pend()
        p = Processus(["--headless", "--seed", "1", "--cycles", "30", "--ants", "5", "--plot", self.p("p.png")],
                      env=env).lancer()
        for _ in range(500):
            if self.gnuplots_vivants():
                break
            time.sleep(0.01)
        p.p.kill()
        p.attendre(30)
        self.tuer_gnuplots()
        self.assertNotEqual(os.listdir(env["TMPDIR"]), [])
        s, o, e = executer(["--headless", "--seed", "1", "--cycles", "30", "--ants", "5",
                            "--plot", self.p("p.png")], env={"TMPDIR": env["TMPDIR"]})
        self.assertEqual(s, 0, e)
        self.assertEqual(os.listdir(env["TMPDIR"]), [])


class Attentes(Dossier):
    """No wait outlives its deadline, nor the first signal."""

    def test_table_des_attentes(self):
        os.mkfifo(self.p("tube"))
        plot = ["--headless", "--seed", "1", "--cycles", "30", "--ants", "5", "--dump", self.p("d.tsv"),
                "--plot", self.p("p.png")]
        cas = [
            # (name, arguments, environment, signal after a second or None, status, message)
            ("gnuplot that hangs, then SIGTERM", plot, "gnuplot", signal.SIGTERM, 143, b"stopped by a signal"),
            ("gnuplot past its time", plot, "gnuplot", None, 1, b"stopped after 2 s"),
            ("a sweep's gnuplot, then SIGINT",
             ["experiment", "--ants", "5", "--seeds", "1", "--cycles", "30", "--plot", self.p("s.png")],
             "gnuplot", signal.SIGINT, 130, b"stopped by a signal"),
            ("a named pipe without a reader", ["--headless", "--cycles", "3", "--ants", "3", "--dump", self.p("tube")],
             None, None, 1, b"no reader"),
            ("a named pipe without a reader, then SIGTERM",
             ["--headless", "--cycles", "3", "--ants", "3", "--dump", self.p("tube"), "--snapshot", self.p("w.png")],
             None, signal.SIGTERM, 143, b"no reader"),
        ]
        for nom, args, aide, sig, statut, message in cas:
            with self.subTest(nom):
                env = {"FOURMILIERE_GNUPLOT_TIMEOUT": "2", "FOURMILIERE_PIPE_TIMEOUT": "2"}
                if sig is not None:
                    env = {"FOURMILIERE_PIPE_TIMEOUT": "60"}
                if aide:
                    env.update(self.gnuplot_qui_pend())
                p = Processus(args, env=env).lancer()
                debut = time.monotonic()
                if sig is not None:
                    time.sleep(1)
                    p.signal(sig)
                s = p.attendre(15)
                self.assertEqual(s, statut, p.erreurs[-500:])
                self.assertLess(time.monotonic() - debut, 10)
                self.assertIn(message, p.erreurs)
                self.assertEqual(self.gnuplots_vivants(), [])
                if aide:
                    self.assertEqual(os.listdir(env["TMPDIR"]), [])
                self.assertEqual(self.restes(), [])


class Messages(Dossier):
    """Each message says what is so."""

    def test_table_des_messages(self):
        self.assertEqual(executer(["--headless", "--cycles", "3", "--ants", "3", "--record", self.p("r.rep")])[0], 0)
        cas = [
            # (name, shell line, status, must be in stderr, must not be in stderr)
            ("a read-only standard output, before the run",
             '"$F" --headless --cycles 3 --ants 3 --dump - 1</dev/null', 1, b"reading only", b"seed "),
            ("--replay with zeros on standard input",
             '"$F" --headless --replay %s < /dev/zero' % self.p("r.rep"), 2, b"not empty", b"gives one too"),
        ]
        for nom, ligne, statut, dit, pas_dit in cas:
            with self.subTest(nom):
                s, o, e = shell(ligne, delai=30)
                self.assertEqual(s, statut, e[-500:])
                self.assertIn(dit, e)
                self.assertNotIn(pas_dit, e)


if __name__ == "__main__":
    unittest.main()
