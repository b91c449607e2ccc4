#!/usr/bin/env python3
"""What the program is given and what it writes, as a hostile user gives it:
each reader refuses what is not its kind of file in one line naming the file
and the reason, within bounds of memory and time; no output is an input of
the same command; a failed output leaves the others written; figures and
statuses say what is so. Each a case of a table, through the real
executable.

Usage: test_refus.py [-v] [Group ...]   (FOURMILIERE_EXE names the program)
"""
import os
import shutil
import struct
import subprocess
import sys
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_pertes import BALAYAGE, Dossier, Processus, executer, shell  # noqa: E402
from test_sorties import en_tant_que, utilisateur  # noqa: E402

# The 16-colour palette, as the worlds are drawn in it.
PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
           (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
           (255, 85, 255), (255, 255, 85), (255, 255, 255)]
COURSE = ["--headless", "--ants", "3", "--cycles", "3"]


def morceau(type_, donnees):
    return struct.pack(">I", len(donnees)) + type_ + donnees + struct.pack(">I", zlib.crc32(type_ + donnees))


def png(rangees, couleur, profondeur, avant=b"", idat=None):
    """A 640 x 480 PNG of the rows given (filter bytes included), `avant`
    chunks before its pixel data, or the pixel data `idat` as given."""
    entete = struct.pack(">IIBBBBB", 640, 480, profondeur, couleur, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + morceau(b"IHDR", entete) + avant +
            morceau(b"IDAT", idat if idat is not None else zlib.compress(rangees)) + morceau(b"IEND", b""))


def rangees_rgb(pixel, profondeur=8, premier=None):
    """Rows of RGB pixels all `pixel`, the first pixel `premier` if given."""
    largeur = profondeur // 8
    un = b"".join(v.to_bytes(largeur, "big") for v in pixel)
    rangee = b"\0" + un * 640
    if premier is not None:
        rangee0 = b"\0" + b"".join(v.to_bytes(largeur, "big") for v in premier) + un * 639
        return rangee0 + rangee * 479
    return rangee * 480


def bombe(gigaoctets):
    """A palette world whose pixel data goes on past its rows, inflating to
    `gigaoctets` GiB: a few megabytes of file."""
    c = zlib.compressobj(9)
    rangees = b"\0" * (481 * 640)
    tete = c.compress(rangees) + c.flush(zlib.Z_FULL_FLUSH)
    zeros = b"\0" * (1 << 20)
    bloc = c.compress(zeros) + c.flush(zlib.Z_FULL_FLUSH)
    adler = zlib.adler32(rangees)
    for _ in range(gigaoctets << 10):
        adler = zlib.adler32(zeros, adler)
    fin = c.flush()[:-4] + struct.pack(">I", adler)
    plte = morceau(b"PLTE", b"".join(bytes(p) for p in PALETTE))
    return png(None, 3, 8, plte, tete + bloc * (gigaoctets << 10) + fin)


class Lectures(Dossier):
    """Every reader refuses folders, devices and unreadable files with the
    reason, and bounds what it reads."""

    def setUp(self):
        super().setUp()
        # A build with the address sanitizer reserves terabytes at start.
        s, o, e = shell('ulimit -v 2000000; "$F" --version')
        self.limite = "" if s != 0 and b"Sanitizer" in e else "ulimit -v 2000000; "

    def test_table_des_lectures(self):
        os.mkdir(self.p("dossier"))
        with open(self.p("bombe.png"), "wb") as f:
            f.write(bombe(2))
        entete = b"ants,seed,cycles,keys,end,status,cycle,f,message\n"
        with open(self.p("bonne.csv"), "wb") as f:
            f.write(entete + b"5,1,9,,cycles,0,9,1,\n5,2,9,,cycles,0,9,2,\n")
        with open(self.p("courte.csv"), "wb") as f:
            f.write(entete + b"6,1,9,,cycles,0,9,3,\n6,2\n")
        cas = [
            # (name, shell line, status, in the one line of stderr)
            ("summary of a folder", '"$F" summary dossier', 1, b"cannot read dossier: it is a folder"),
            ("merge of a folder", '"$F" experiment --merge dossier', 1, b"cannot read dossier: it is a folder"),
            ("merge of the process's memory", '"$F" experiment --merge /proc/self/mem', 1,
             b"cannot read /proc/self/mem: Input/output error"),
            ("summary of a device", '"$F" summary /dev/zero', 1, b"cannot read /dev/zero: it is a device"),
            ("comparison of a folder", '"$F" compare dossier --by ants', 1, b"cannot read dossier: it is a folder"),
            ("comparison of a device", '"$F" compare /dev/zero --by ants', 1, b"cannot read /dev/zero: it is a device"),
            ("comparison whose second table has a short row", '"$F" compare bonne.csv courte.csv --by ants', 1,
             b"courte.csv: line 3: 2 fields where the header has 9"),
            ("comparison of endless lines through a pipe", 'yes a | "$F" compare - --by ants', 1,
             b"more lines than any table"),
            ("summary of endless zeros through a pipe", 'cat /dev/zero | "$F" summary -', 1,
             b"the standard input line 1: longer than any row"),
            ("summary of endless lines through a pipe", 'yes a | "$F" summary /dev/stdin', 1,
             b"more lines than any table"),
            ("summary of a line of fifteen million fields",
             'python3 -c "print(\',\' * 15000000)" | "$F" summary -', 1,
             b"the standard input: line 1: more fields than any table has"),
            ("merge of a line of fifteen million fields",
             'python3 -c "print(\',\' * 15000000)" > champs.csv; "$F" experiment --merge champs.csv', 1,
             b"champs.csv line 1: more fields than any table has"),
            ("resume of a folder", '"$F" %s --out dossier --resume' % " ".join(BALAYAGE), 1, b"dossier"),
            ("a replay that is a folder", '"$F" --headless --replay dossier', 2,
             b"cannot read dossier: it is a folder"),
            ("a replay that is a device", '"$F" --headless --replay /dev/zero', 2,
             b"cannot read /dev/zero: it is a device"),
            ("a world that is a folder", '"$F" %s --world dossier' % " ".join(COURSE), 2,
             b"cannot read dossier: it is a folder"),
            ("a world that is a device", '"$F" %s --world /dev/zero' % " ".join(COURSE), 2,
             b"cannot read /dev/zero: it is a device"),
            ("a world whose pixel data inflates to gigabytes", '"$F" %s --world bombe.png' % " ".join(COURSE), 2,
             b"bombe.png: a damaged PNG picture (its pixel data inflates to more than"),
        ]
        for nom, ligne, statut, dit in cas:
            with self.subTest(nom):
                debut = time.monotonic()
                s, o, e = shell(self.limite + ligne, delai=60, cwd=self.d)
                self.assertEqual(s, statut, e[-500:])
                self.assertIn(dit, e)
                self.assertEqual(e.count(b"\n"), 1, e[-500:])
                self.assertLess(time.monotonic() - debut, 10)



class Sorties(Dossier):
    """No output is an input of the same command, nor another output; a
    failed output leaves the others written; a sweep's folders follow the
    single runs' rules."""

    def table(self):
        s, o, e = executer(BALAYAGE)
        self.assertEqual(s, 0, e)
        with open(self.p("t.csv"), "wb") as f:
            f.write(o)
        with open(self.p("t2.csv"), "wb") as f:
            f.write(o)
        return o

    def test_une_sortie_n_est_jamais_une_entree(self):
        attendu = self.table()
        os.symlink("t.csv", self.p("lien.csv"))
        cas = [
            # (name, arguments, the file that must stay as it was, in the message)
            ("a summary over its table", ["summary", "t.csv", "--out", "t.csv"], "t.csv", b"is the file of"),
            ("a summary over its table by a link", ["summary", "t.csv", "--out", "lien.csv"], "t.csv",
             b"is the file of"),
            ("a merge over one of its tables", ["experiment", "--merge", "t.csv", "t2.csv", "--out", "t2.csv"],
             "t2.csv", b"is the file of"),
            ("a merge's summary over one of its tables",
             ["experiment", "--merge", "t.csv", "--summary", "t.csv"], "t.csv", b"is the file of"),
            ("a comparison over its table by a link", ["compare", "t.csv", "--by", "ants", "--out", "lien.csv"],
             "t.csv", b"is the file of"),
            ("a later run's record is another output",
             ["--record", "s.rep", "--dump", "t-2.csv", "--snapshot", "s-2.rep"], None, b"a later run's record"),
        ]
        for nom, args, garde, dit in cas:
            with self.subTest(nom):
                s, o, e = executer(args, cwd=self.d, env={"DISPLAY": ""})
                self.assertEqual(s, 2, e)
                self.assertIn(dit, e)
                if garde:
                    self.assertEqual(self.lire(garde), attendu)
                self.assertFalse(os.path.exists(self.p("s-2.rep")))

    def test_une_sortie_qui_echoue_laisse_les_autres(self):
        os.mkfifo(self.p("tube"))
        s, o, e = executer(["--headless", "--ants", "5", "--seed", "3", "--cycles", "20", "--movie", self.p("tube"),
                            "--dump", self.p("d.tsv"), "--stats", self.p("s.csv"), "--snapshot", self.p("w.png"),
                            "--record", self.p("r.rep")], env={"FOURMILIERE_PIPE_TIMEOUT": "1"})
        self.assertEqual(s, 1, e)
        self.assertIn(b"no reader", e)
        for nom in ("d.tsv", "s.csv", "w.png", "r.rep"):
            with self.subTest(nom):
                self.assertGreater(os.path.getsize(self.p(nom)), 0)
        self.assertEqual(self.restes(), [])

    def test_les_dossiers_d_un_balayage(self):
        os.makedirs(self.p("images/ants5_seed1.png"))
        os.makedirs(self.p("images/ants5_seed2.png"))
        s, o, e = executer(["experiment", "--ants", "5", "--seeds", "1-2", "--cycles", "5",
                            "--snapshots", self.p("images")])
        # Every run failed: the sweep says so, and each row says why.
        self.assertEqual(s, 1, e)
        self.assertIn(b"no run of the sweep could be made", e)
        lignes = o.decode().splitlines()
        self.assertEqual(len(lignes), 3)
        for ligne in lignes[1:]:
            self.assertIn(",error,1,", ligne)
            self.assertTrue(ligne.endswith("Is a directory"), ligne)

    def test_le_lien_d_un_autre_dans_un_dossier_collant(self):
        ident = utilisateur()
        if ident is None:
            self.skipTest("needs root, to act as another user")
        os.chmod(self.d, 0o755)
        collant = self.p("collant")
        os.mkdir(collant)
        os.chmod(collant, 0o1777)
        os.mkdir(self.p("ailleurs"))
        subprocess.run(["ln", "-s", self.p("ailleurs"), os.path.join(collant, "lien")],
                       preexec_fn=en_tant_que(ident), check=True)
        s, o, e = executer(["experiment", "--ants", "5", "--seeds", "1", "--cycles", "5",
                            "--snapshots", os.path.join(collant, "lien", "images")])
        self.assertEqual(s, 1, e)
        self.assertIn(b"belongs to another user", e)
        self.assertEqual(os.listdir(self.p("ailleurs")), [])



def rejeu(fin):
    """A replay file of 5 ants, seed 3, ending with `fin`."""
    texte = "fourmiliere-replay 1\nseed 3\nants 5\n%s\n" % fin
    return (texte + "check %08x\n" % zlib.crc32(texte.encode())).encode()


class Chiffres(Dossier):
    """Figures and statuses say what is so."""

    def reference(self):
        s, o, e = executer(BALAYAGE)
        self.assertEqual(s, 0, e)
        return o

    def test_table_des_resumes(self):
        table = self.reference()
        with open(self.p("t.csv"), "wb") as f:
            f.write(table)
        lignes = table.split(b"\n")
        autre = lignes[:]
        autre[2] = autre[2].replace(b",cycles,0,300,", b",cycles,0,300,1")
        with open(self.p("autre.csv"), "wb") as f:
            f.write(b"\n".join(autre))
        s, seul, e = executer(["summary", "t.csv"], cwd=self.d)
        self.assertEqual(s, 0, e)
        cas = [
            # (name, arguments, status, standard output, in stderr)
            ("the same table twice counts each run once", ["summary", "t.csv", "t.csv"], 0, seul, b""),
            ("the same run with other figures", ["summary", "t.csv", "autre.csv"], 1, b"",
             b"seed 2 is there twice, with other figures"),
        ]
        for nom, args, statut, sortie, dit in cas:
            with self.subTest(nom):
                s, o, e = executer(args, cwd=self.d)
                self.assertEqual(s, statut, e)
                self.assertEqual(o, sortie)
                self.assertIn(dit, e)

    def test_resume_refait_ce_qu_il_ne_peut_lire_et_ecrit_comme_le_programme(self):
        attendu = self.reference()
        lignes = attendu.split(b"\n")
        abimes = [
            ("a seed that is no number", lambda t: t.__setitem__(5, t[5].replace(b"40,2,", b"40,x,", 1))),
            ("fields in quotes", lambda t: t.__setitem__(2, t[2].replace(b"5,2,300,,", b'5,"2",300,"",', 1))),
        ]
        for nom, abimer in abimes:
            with self.subTest(nom):
                table = lignes[:]
                abimer(table)
                self.assertNotEqual(table, lignes)
                with open(self.p("t.csv"), "wb") as f:
                    f.write(b"\n".join(table))
                s, o, e = executer([*BALAYAGE, "--out", self.p("t.csv"), "--resume"])
                self.assertEqual(s, 0, e)
                self.assertEqual(self.lire("t.csv"), attendu)

    def test_table_des_fins_de_rejeu(self):
        cas = [("signal %d" % n, "end signal %d 3" % n, 2, b"one of 1, 2, 13, 15") for n in (9, 11, 19, 64)]
        cas.append(("signal 15 once the run was over", "end signal 15 3", 143, b""))
        for nom, fin, statut, dit in cas:
            with self.subTest(nom):
                with open(self.p("r.rep"), "wb") as f:
                    f.write(rejeu(fin))
                s, o, e = executer(["--headless", "--replay", self.p("r.rep")])
                self.assertEqual(s, statut, e)
                self.assertIn(dit, e)

    def test_un_balayage_sans_gnuplot_est_refuse_avant_ses_courses(self):
        debut = time.monotonic()
        s, o, e = executer([*BALAYAGE[:-1], "3000", "--plot", self.p("p.png"), "--out", self.p("t.csv")],
                           env={"PATH": self.d})
        self.assertEqual(s, 1, e)
        self.assertIn(b"gnuplot, which is not installed", e)
        self.assertFalse(os.path.exists(self.p("t.csv")))
        self.assertLess(time.monotonic() - debut, 2)



def monde_rgb(profondeur=8, avant=b"", premier=None):
    """The empty world (all ground, colour 0... 2 where the nest is not
    needed) as an RGB picture at `profondeur` bits a sample."""
    un = 257 if profondeur == 16 else 1
    sol = tuple(v * un for v in PALETTE[2])
    return png(rangees_rgb(sol, profondeur, premier), 2, profondeur, avant)


class Attentes(Dossier):
    """Readers of pipes give up as writers do; every value and message says
    what is so."""

    def test_table_des_attentes_et_des_messages(self):
        os.mkfifo(self.p("tube"))
        os.mkdir(self.p("dossier"))
        court = {"FOURMILIERE_PIPE_TIMEOUT": "1"}
        cas = [
            # (name, arguments, environment, status, in stderr, not in stderr)
            ("a world from a pipe with no writer", [*COURSE, "--world", "tube"], court, 2,
             b"cannot read tube: no writer opened the named pipe within 1 s", b"seed "),
            ("a replay from a pipe with no writer", ["--headless", "--replay", "tube"], court, 2,
             b"cannot read tube: no writer opened the named pipe within 1 s", b"seed "),
            ("a summary of a pipe with no writer", ["summary", "tube"], court, 1, b"no writer", b"seed "),
            ("a comparison of a pipe with no writer", ["compare", "tube", "--by", "ants"], court, 1, b"no writer",
             b"seed "),
            ("a limit of pipes that is no number", [*COURSE, "--dump", "d.tsv"], {"FOURMILIERE_PIPE_TIMEOUT": "abc"},
             2, b"FOURMILIERE_PIPE_TIMEOUT=abc is not a number of seconds", b"seed "),
            ("a limit of pipes of 0", [*COURSE, "--dump", "d.tsv"], {"FOURMILIERE_PIPE_TIMEOUT": "0"}, 2,
             b"FOURMILIERE_PIPE_TIMEOUT=0 is not", b"seed "),
            ("a limit of gnuplot below 0", [*COURSE, "--dump", "d.tsv"], {"FOURMILIERE_GNUPLOT_TIMEOUT": "-5"}, 2,
             b"FOURMILIERE_GNUPLOT_TIMEOUT=-5 is not", b"seed "),
            ("a hold of the number longer than the default", [*COURSE, "--dump", "d.tsv"],
             {"FOURMILIERE_HOLD_MS": "1001"}, 2,
             b"FOURMILIERE_HOLD_MS=1001 is not a number of milliseconds (0 to 1000)", b"seed "),
            ("a hold of the number below 0", [*COURSE, "--dump", "d.tsv"], {"FOURMILIERE_HOLD_MS": "-1"}, 2,
             b"FOURMILIERE_HOLD_MS=-1 is not", b"seed "),
            ("a hold of the number that is no number", [*COURSE, "--dump", "d.tsv"], {"FOURMILIERE_HOLD_MS": "1s"}, 2,
             b"FOURMILIERE_HOLD_MS=1s is not", b"seed "),
            ("an output whose value is an option", [*COURSE, "--dump", "--stats"], {}, 2,
             b"--dump needs a file name, not --stats", b"seed "),
            ("a sweep's folder whose value is an option",
             ["experiment", "--ants", "5", "--seeds", "1", "--cycles", "5", "--snapshots", "--out"], {}, 2,
             b"--snapshots needs a folder name, not --out", b"runs in the table"),
            ("a summary's output whose value is an option", ["summary", "--out", "--help", "t.csv"], {}, 2,
             b"--out needs a file name, not --help", b"usage"),
            ("a file of the system that takes no write", [*COURSE, "--dump", "/proc/self/status"], {}, 1,
             b"cannot write /proc/self/status: Invalid argument", b"No such file"),
        ]
        for nom, args, env, statut, dit, pas_dit in cas:
            with self.subTest(nom):
                debut = time.monotonic()
                s, o, e = executer(args, env=env, cwd=self.d, delai=30)
                self.assertEqual(s, statut, e)
                self.assertIn(dit, e)
                self.assertNotIn(pas_dit, e)
                self.assertLess(time.monotonic() - debut, 10)
                self.assertFalse(os.path.exists(self.p("--stats")))
                self.assertFalse(os.path.exists(self.p("--out")))
                self.assertFalse(os.path.exists(self.p("d.tsv")))

    def test_un_second_signal_dit_ce_qui_n_est_pas_ecrit(self):
        os.mkfifo(self.p("tube"))
        p = Processus(["--headless", "--cycles", "100000000", "--snapshot", self.p("w.png"), "--dump", self.p("tube"),
                       "--stats", self.p("s.csv")], b"30\n", env={"FOURMILIERE_PIPE_TIMEOUT": "60"}).lancer()
        self.commencee(p)
        p.signal(15)
        for _ in range(500):
            if os.path.exists(self.p("w.png")):
                break
            time.sleep(0.01)
        time.sleep(0.1)
        p.signal(15)
        self.assertEqual(p.attendre(20), 143)
        self.assertIn(b"not written: --dump %s, --stats %s\n" % (self.p("tube").encode(), self.p("s.csv").encode()),
                      p.erreurs)
        self.assertFalse(os.path.exists(self.p("s.csv")))
        self.assertEqual(self.restes(), [])

    def test_table_des_mondes(self):
        gamma = morceau(b"gAMA", struct.pack(">I", 100000))
        cas = [
            # (name, the picture, status, in stderr)
            ("8-bit RGB", monde_rgb(), 0, b""),
            ("16-bit RGB of the palette's values", monde_rgb(16), 0, b""),
            ("8-bit RGB with a gamma of 1.0", monde_rgb(8, gamma), 0, b""),
            ("16-bit RGB with a gamma of 1.0", monde_rgb(16, gamma), 0, b""),
            ("a colour named as stored, with a gamma",
             monde_rgb(8, gamma, premier=(1, 2, 3)), 2, b"pixel (0, 0) is #010203, not a colour"),
            ("a 16-bit colour named at its depth",
             monde_rgb(16, premier=(0xAAAA, 0, 0x0101)), 2, b"pixel (0, 0) is #AAAA00000101, not a colour"),
            ("a 16-bit colour off by one from the palette's",
             monde_rgb(16, premier=(0xAAAA, 0, 1)), 2, b"pixel (0, 0) is #AAAA00000001, not a colour"),
        ]
        for nom, image, statut, dit in cas:
            with self.subTest(nom):
                with open(self.p("m.png"), "wb") as f:
                    f.write(image)
                s, o, e = executer([*COURSE, "--world", "m.png", "--dump", "d.tsv"], cwd=self.d)
                self.assertEqual(s, statut, e)
                self.assertIn(dit, e)



# flock refused as some cluster file systems refuse it, for the program
# started with it in LD_PRELOAD.
SANS_FLOCK = r"""
#include <errno.h>
int flock(int fd, int operation) { (void)fd; (void)operation; errno = ENOLCK; return -1; }
"""


class Grappe(Dossier):
    """What a sweep meets on a cluster: the cores a task was given, a file
    system without flock."""

    def sans_flock(self):
        if not shutil.which("cc"):
            self.skipTest("no C compiler for the library that refuses flock")
        with open(self.p("sans_flock.c"), "w") as f:
            f.write(SANS_FLOCK)
        subprocess.run(["cc", "-shared", "-fPIC", "-o", self.p("sans_flock.so"), self.p("sans_flock.c")], check=True)
        env = {"LD_PRELOAD": self.p("sans_flock.so")}
        s, o, e = executer(["--version"], env=env)
        if s != 0 and b"runtime does not come first" in e:
            self.skipTest("the sanitizers' runtime must come first in LD_PRELOAD")
        self.assertEqual(s, 0, e)
        return env

    def test_les_travailleurs_d_une_tache_slurm(self):
        cas = [("a task given 2 cores", {"SLURM_CPUS_PER_TASK": "2"}, b" 2 workers)" if os.cpu_count() >= 2 else b""),
               ("a value that is no number is left alone", {"SLURM_CPUS_PER_TASK": "x"}, b" workers)")]
        for nom, env, dit in cas:
            with self.subTest(nom):
                s, o, e = executer(BALAYAGE, env=env)
                self.assertEqual(s, 0, e)
                self.assertIn(dit, e)

    def test_un_verrou_sans_flock(self):
        env = self.sans_flock()
        s, attendu, e = executer(BALAYAGE)
        self.assertEqual(s, 0, e)
        table = self.p("t.csv")
        verrou = self.p(".t.csv.lock-excl")
        hote = os.uname().nodename
        cas = [
            # (name, the lock there before, status, in stderr)
            ("no lock", None, 0, b""),
            ("a lock of this host whose sweep is gone", "%s 999999999\n" % hote, 0, b""),
            ("a lock of another host", "ailleurs 1234\n", 1,
             b"another sweep (process 1234 on ailleurs) is writing the table"),
        ]
        for nom, avant, statut, dit in cas:
            with self.subTest(nom):
                for f in (table, verrou):
                    if os.path.exists(f):
                        os.remove(f)
                if avant is not None:
                    with open(verrou, "w") as f:
                        f.write(avant)
                s, o, e = executer([*BALAYAGE, "--out", table], env=env)
                self.assertEqual(s, statut, e)
                self.assertIn(dit, e)
                if statut == 0:
                    self.assertEqual(self.lire("t.csv"), attendu)
                    self.assertEqual(sorted(os.listdir(self.d)), ["sans_flock.c", "sans_flock.so", "t.csv"])
                else:
                    self.assertIn(b"remove .t.csv.lock-excl", e)
                    self.assertFalse(os.path.exists(table))
        # Two sweeps at once: the second is refused while the first goes on.
        os.remove(verrou)
        long = ["experiment", "--ants", "999", "--seeds", "1-4", "--cycles", "20000", "--jobs", "2",
                "--out", table]
        premier = Processus(long, env=env).lancer()
        for _ in range(500):
            if os.path.exists(verrou):
                break
            time.sleep(0.01)
        s, o, e = executer(long, env=env)
        self.assertEqual(s, 1, e)
        self.assertIn(b"another sweep (process %d on %s)" % (premier.p.pid, hote.encode()), e)
        self.assertEqual(premier.attendre(120), 0)
        self.assertFalse(os.path.exists(verrou))


if __name__ == "__main__":
    unittest.main()
