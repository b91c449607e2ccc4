#!/usr/bin/env python3
"""The outputs, the number entry and the signals, as users meet them: the real
executable, run through a shell where a shell's redirections are the case.

Usage: test_sorties.py [-v] [Group ...]   (FOURMILIERE_EXE names the program)
Cases that need another user than root are run as a user made for them when
the tests run as root, and skipped otherwise.
"""
import os
import pty
import pwd
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

EXE = os.environ.get("FOURMILIERE_EXE", "fourmiliere")
UTILISATEUR = "fourmiliere-essai"
ENTETE = "ant\tx\ty\tmem\txdes\tydes\tpas\tdir\tobstacle\tperdu\n"


def lancer(args, entree=b"5\n", **kw):
    """Runs the program headless for a few cycles of 5 ants."""
    return subprocess.run([EXE, "--headless", "--seed", "3", "--cycles", "4", *args],
                          input=entree, capture_output=True, timeout=60, **kw)


def shell(commande, entree=b"5\n", **kw):
    """Runs a shell command line; $F is the program with the usual run options."""
    env = dict(os.environ, F=EXE)
    return subprocess.run(["bash", "-c", commande], input=entree, capture_output=True,
                          timeout=60, env=env, **kw)


def dump_attendu():
    r = lancer(["--dump", "-"])
    assert r.returncode == 0, r.stderr
    return r.stdout


def a_couru(r):
    """Whether a run without --seed began (it then tells its seed)."""
    return re.search(rb"^seed \d+$", r.stderr, re.M) is not None


def png_entier(octets):
    return octets.startswith(b"\x89PNG\r\n\x1a\n") and octets.endswith(b"IEND\xaeB`\x82")


def utilisateur():
    """An unprivileged user to run as (uid, gid), or None."""
    if os.geteuid() != 0:
        return None
    try:
        p = pwd.getpwnam(UTILISATEUR)
    except KeyError:
        if subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/bin/sh",
                           UTILISATEUR], capture_output=True).returncode != 0:
            return None
        p = pwd.getpwnam(UTILISATEUR)
    return p.pw_uid, p.pw_gid


def en_tant_que(ident):
    uid, gid = ident

    def changer():
        os.setgroups([])
        os.setgid(gid)
        os.setuid(uid)
    return changer


class Dossier(unittest.TestCase):
    def setUp(self):
        self.d = tempfile.mkdtemp(prefix="fourmiliere-sorties-")
        os.chmod(self.d, 0o755)

    def tearDown(self):
        for racine, dossiers, _ in os.walk(self.d):
            for n in dossiers:
                os.chmod(os.path.join(racine, n), 0o755)
        shutil.rmtree(self.d)

    def p(self, nom):
        return os.path.join(self.d, nom)

    def ecrire(self, nom, contenu=b"old\n", mode=0o644):
        with open(self.p(nom), "wb") as f:
            f.write(contenu)
        os.chmod(self.p(nom), mode)

    def lire(self, nom):
        with open(self.p(nom), "rb") as f:
            return f.read()

    def restes(self):
        """Temporary files left anywhere under the folder."""
        return [os.path.join(r, n) for r, _, noms in os.walk(self.d)
                for n in noms if n.startswith(".fourmiliere-")]


class Cibles(Dossier):
    """Where an output leads, and what becomes of what was there."""

    def test_table_des_cibles(self):
        attendu = dump_attendu()
        # (name, how the folder is made, the target, the status, what must hold after)
        def lien(d):
            self.ecrire("vrai")
            os.symlink(self.p("vrai"), self.p("lien"))

        def lien_relatif_vers_absent(d):
            os.mkdir(self.p("sous"))
            os.symlink("../nouveau", self.p("sous/lien"))

        def boucle(d):
            os.symlink("b1", self.p("b2"))
            os.symlink("b2", self.p("b1"))

        def lien_de_dossier(d):
            os.mkdir(self.p("vrai_dossier"))
            os.symlink("vrai_dossier", self.p("ld"))

        def dossier(d):
            os.mkdir(self.p("dossier"))

        nom_long = "n" * 255
        cas = [
            ("link", lien, "lien", 0,
             lambda: os.path.islink(self.p("lien")) and self.lire("vrai") == attendu),
            ("relative link to a new file", lien_relatif_vers_absent, "sous/lien", 0,
             lambda: os.path.islink(self.p("sous/lien")) and self.lire("nouveau") == attendu),
            ("link to a folder, then a name", lien_de_dossier, "ld/f", 0,
             lambda: self.lire("vrai_dossier/f") == attendu),
            ("loop", boucle, "b1", 1, lambda: os.path.islink(self.p("b1"))),
            ("folder", dossier, "dossier", 1, lambda: os.listdir(self.p("dossier")) == []),
            ("folder with a slash", dossier, "dossier/", 1,
             lambda: os.listdir(self.p("dossier")) == []),
            ("missing folder", None, "absent/f", 1, lambda: not os.path.exists(self.p("absent"))),
            ("longest name", None, nom_long, 0, lambda: self.lire(nom_long) == attendu),
        ]
        for nom, preparer, cible, statut, verifier in cas:
            with self.subTest(nom):
                self.tearDown()
                self.setUp()
                if preparer:
                    preparer(self.d)
                r = lancer(["--dump", self.p(cible)])
                self.assertEqual(r.returncode, statut, r.stderr)
                if statut:
                    self.assertIn(b"cannot write", r.stderr)
                self.assertTrue(verifier())
                self.assertEqual(self.restes(), [])

    def test_un_fichier_remplace_garde_son_mode_son_proprietaire_et_ses_liens(self):
        attendu = dump_attendu()
        self.ecrire("prive", mode=0o600)
        self.ecrire("groupe", mode=0o640)
        ident = utilisateur()
        if ident:
            os.chown(self.p("groupe"), *ident)
        self.ecrire("h1")
        os.link(self.p("h1"), self.p("h2"))
        for nom in ("prive", "groupe", "h1"):
            with self.subTest(nom):
                avant = os.stat(self.p(nom))
                r = lancer(["--dump", self.p(nom)])
                self.assertEqual(r.returncode, 0, r.stderr)
                apres = os.stat(self.p(nom))
                self.assertEqual(self.lire(nom), attendu)
                self.assertEqual(stat.S_IMODE(apres.st_mode), stat.S_IMODE(avant.st_mode))
                self.assertEqual((apres.st_uid, apres.st_gid), (avant.st_uid, avant.st_gid))
        # Hard links stay one file, as with `>`.
        self.assertEqual(os.stat(self.p("h1")).st_ino, os.stat(self.p("h2")).st_ino)
        self.assertEqual(self.lire("h2"), attendu)
        self.assertEqual(self.restes(), [])

    def test_ce_qui_n_est_pas_un_fichier_est_ecrit_en_place(self):
        attendu = dump_attendu()
        os.mkfifo(self.p("tube"))
        cas = [
            ("/dev/stdout to a pipe", '"$F" --headless --seed 3 --cycles 4 --dump /dev/stdout | cat'),
            ("/dev/fd/3", '"$F" --headless --seed 3 --cycles 4 --dump /dev/fd/3 3>&1 | cat'),
            ("/proc/self/fd/1", '"$F" --headless --seed 3 --cycles 4 --dump /proc/self/fd/1 | cat'),
            ("process substitution",
             '"$F" --headless --seed 3 --cycles 4 --dump >(cat) | cat; wait'),
            ("named pipe", f'cat {self.p("tube")} & "$F" --headless --seed 3 --cycles 4 '
                           f'--dump {self.p("tube")}; wait'),
        ]
        for nom, commande in cas:
            with self.subTest(nom):
                r = shell(commande)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stdout, attendu)
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.p("tube")).st_mode))

    def test_la_sortie_standard_ajoutee_n_est_pas_detruite(self):
        attendu = dump_attendu()
        self.ecrire("log.txt", b"earlier\n")
        for cible in ("/dev/stdout", "-"):
            with self.subTest(cible):
                r = shell(f'"$F" --headless --seed 3 --cycles 4 --dump {cible} >> {self.p("log.txt")}')
                self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(self.lire("log.txt"), b"earlier\n" + attendu + attendu)

    def test_deux_sorties_sur_un_meme_fichier_sont_refusees_avant_la_course(self):
        self.ecrire("h1")
        os.link(self.p("h1"), self.p("h2"))
        os.symlink("meme", self.p("vers_meme"))
        cas = [
            ("same name", f"--dump {self.p('meme')} --snapshot {self.p('meme')}"),
            ("a link and its target", f"--dump {self.p('vers_meme')} --snapshot {self.p('meme')}"),
            ("two hard links", f"--dump {self.p('h1')} --snapshot {self.p('h2')}"),
            ("the file behind -", f"--snapshot {self.p('out')} --dump - > {self.p('out')}"),
            ("/dev/stdout and -", f"--snapshot /dev/stdout --dump - > {self.p('out')}"),
        ]
        for nom, options in cas:
            with self.subTest(nom):
                r = shell(f'"$F" --headless --cycles 4 {options}')
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(b"same file", r.stderr)
                self.assertFalse(a_couru(r))
                self.assertFalse(os.path.exists(self.p("meme")))
                self.assertEqual(self.lire("h1"), b"old\n")
        # A device that only swallows may take both.
        r = lancer(["--dump", "/dev/null", "--snapshot", "/dev/null"])
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_noms_qui_pilotent_le_terminal_montres_echappes(self):
        cas = [(["--headless", "--cycles", "4", "--dump", self.p("absent/\x1b[2J")], 1),
               (["--seed", "\x1b[2J"], 2), (["--bogus\x1b[2J"], 2)]
        for args, statut in cas:
            with self.subTest(args=args):
                r = subprocess.run([EXE, *args], input=b"5\n", capture_output=True, timeout=60)
                self.assertEqual(r.returncode, statut, r.stderr)
                self.assertNotIn(b"\x1b", r.stderr)
                self.assertIn(b"\\x1B[2J", r.stderr)


@unittest.skipUnless(utilisateur(), "needs root, to run as another user")
class AutreUtilisateur(Dossier):
    """What depends on who runs the program and who owns the files."""

    def test_lien_etranger_dans_un_dossier_collant_ouvert_a_tous(self):
        ident = utilisateur()
        os.chmod(self.d, 0o1777)
        self.ecrire("secret", b"root only\n", 0o600)
        # The other user's link is not followed by root...
        subprocess.run(["ln", "-s", self.p("secret"), self.p("piege")],
                       preexec_fn=en_tant_que(ident), check=True)
        r = lancer(["--dump", self.p("piege")])
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn(b"another user", r.stderr)
        self.assertEqual(self.lire("secret"), b"root only\n")
        self.assertEqual(stat.S_IMODE(os.stat(self.p("secret")).st_mode), 0o600)
        self.assertTrue(os.path.islink(self.p("piege")))
        # ...nor by anyone but its owner, while root's own link is.
        os.symlink("cible", self.p("mien"))
        self.assertEqual(lancer(["--dump", self.p("mien")]).returncode, 0)
        self.assertEqual(self.lire("cible"), dump_attendu())

    def test_dossier_ou_rien_ne_se_cree(self):
        ident = utilisateur()
        attendu = dump_attendu()
        os.mkdir(self.p("ro"))
        self.ecrire("ro/f")
        self.ecrire("ro/lecture", mode=0o444)
        for n in ("ro/f", "ro/lecture"):
            os.chown(self.p(n), *ident)
        os.chmod(self.p("ro"), 0o555)
        os.chmod(self.d, 0o755)
        cas = [
            ("writable file: written in place", "ro/f", 0),
            ("file that > cannot write", "ro/lecture", 1),
            ("new file", "ro/nouveau", 1),
        ]
        for nom, cible, statut in cas:
            with self.subTest(nom):
                r = subprocess.run([EXE, "--headless", "--cycles", "4", "--dump", self.p(cible)],
                                   input=b"5\n", capture_output=True, timeout=60,
                                   preexec_fn=en_tant_que(ident))
                self.assertEqual(r.returncode, statut, r.stderr)
                if statut:
                    self.assertFalse(a_couru(r))
        self.assertEqual(self.lire("ro/f").count(b"\n"), attendu.count(b"\n"))
        self.assertEqual(self.lire("ro/lecture"), b"old\n")
        self.assertEqual(sorted(os.listdir(self.p("ro"))), ["f", "lecture"])

    def test_fichier_d_un_autre_ecrit_en_place_sans_le_lui_prendre(self):
        ident = utilisateur()
        self.ecrire("partage", mode=0o666)  # root's, writable by all
        r = lancer(["--dump", self.p("partage")], preexec_fn=en_tant_que(ident))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(os.stat(self.p("partage")).st_uid, 0)
        self.assertEqual(self.lire("partage"), dump_attendu())


class Signaux(Dossier):
    """A signal ends the run with its work kept, and never leaves a temporary file."""

    def demarrer(self, *options):
        # No --seed: the seed line tells when the run has begun.
        p = subprocess.Popen([EXE, "--headless", "--cycles", "100000000", *options],
                             stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(p.stderr.close)
        p.stdin.write(b"300\n")
        p.stdin.close()
        self.assertTrue(p.stderr.readline().startswith(b"seed "))
        return p

    def test_un_signal_pendant_la_course_ecrit_les_sorties(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(sig.name):
                p = self.demarrer("--dump", self.p("d.tsv"), "--snapshot", self.p("w.png"),
                                  "--movie", self.p("m.gif"), "--record", self.p("r.txt"))
                time.sleep(0.3)
                p.send_signal(sig)
                self.assertEqual(p.wait(timeout=30), 128 + sig)
                self.assertEqual(self.lire("d.tsv").count(b"\n"), 301)
                self.assertTrue(png_entier(self.lire("w.png")))
                film = self.lire("m.gif")
                self.assertTrue(film.startswith(b"GIF89a") and film.endswith(b";"))
                self.assertTrue(self.lire("r.txt").startswith(b"fourmiliere-replay"))
                self.assertEqual(self.restes(), [])
                for n in ("d.tsv", "w.png", "m.gif", "r.txt"):
                    os.remove(self.p(n))

    def test_un_lecteur_parti_finit_la_course_comme_un_signal(self):
        # The statistics stream's reader goes away: the run ends at its next
        # poll with the status of SIGPIPE, every other output written whole;
        # the same when SIGPIPE is ignored and the write says EPIPE.
        for avant in ("", "trap '' PIPE; "):
            with self.subTest(avant or "SIGPIPE"):
                with open(self.p("d.tsv"), "wb") as f:
                    f.write(b"old\n")
                r = subprocess.run(
                    ["bash", "-c", avant + '"$0" --headless --seed 3 --cycles 100000000 --stats - --dump "$1" '
                     '--movie "$2" --record "$3" | head -c 10 >/dev/null; exit "${PIPESTATUS[0]}"',
                     EXE, self.p("d.tsv"), self.p("m.gif"), self.p("r.txt")],
                    input=b"300\n", capture_output=True, timeout=60)
                self.assertEqual(r.returncode, 128 + signal.SIGPIPE, r.stderr)
                self.assertEqual(self.lire("d.tsv").count(b"\n"), 301)
                film = self.lire("m.gif")
                self.assertTrue(film.startswith(b"GIF89a") and film.endswith(b";"))
                self.assertTrue(self.lire("r.txt").startswith(b"fourmiliere-replay"))
                self.assertEqual(self.restes(), [])

    def test_un_signal_pendant_l_ecriture_la_laisse_finir(self):
        # The dump goes to a named pipe that nobody reads yet: the writing
        # waits there. A signal then changes only the status.
        os.mkfifo(self.p("tube"))
        p = self.demarrer("--snapshot", self.p("w.png"), "--dump", self.p("tube"), "--keys", "2:1:f")
        time.sleep(0.3)
        p.send_signal(signal.SIGTERM)
        with open(self.p("tube"), "rb") as tube:
            recu = tube.read()
        self.assertEqual(p.wait(timeout=30), 128 + signal.SIGTERM)
        self.assertTrue(recu.startswith(ENTETE.encode()))
        self.assertEqual(recu.count(b"\n"), 301)
        self.assertTrue(png_entier(self.lire("w.png")))

    def test_un_second_signal_finit_tout_de_suite(self):
        os.mkfifo(self.p("tube"))
        p = self.demarrer("--snapshot", self.p("w.png"), "--dump", self.p("tube"), "--keys", "2:1:f")
        time.sleep(0.3)
        p.send_signal(signal.SIGINT)
        time.sleep(0.2)
        p.send_signal(signal.SIGINT)
        self.assertEqual(p.wait(timeout=30), 128 + signal.SIGINT)
        self.assertTrue(png_entier(self.lire("w.png")))
        self.assertEqual(self.restes(), [])

    def test_des_signaux_a_tout_moment_ne_laissent_ni_moitie_ni_reste(self):
        # Runs that end by themselves in a few tenths of a second, signalled
        # once or twice at moments spread over the run and its writing.
        for essai in range(16):
            with self.subTest(essai=essai):
                p = subprocess.Popen([EXE, "--headless", "--seed", "1", "--cycles", "150",
                                      "--dump", self.p("d.tsv"), "--snapshot", self.p("w.png")],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
                p.stdin.write(b"999\n")
                p.stdin.close()
                time.sleep(0.02 * essai)
                for _ in range(1 + essai % 2):
                    p.send_signal(signal.SIGTERM)
                    time.sleep(0.001)
                statut = p.wait(timeout=30)
                self.assertIn(statut, (0, 128 + signal.SIGTERM, -signal.SIGTERM))
                if os.path.exists(self.p("d.tsv")):
                    self.assertEqual(self.lire("d.tsv").count(b"\n"), 1000)
                if os.path.exists(self.p("w.png")):
                    self.assertTrue(png_entier(self.lire("w.png")))
                self.assertEqual(self.restes(), [])
                for n in ("d.tsv", "w.png"):
                    if os.path.exists(self.p(n)):
                        os.remove(self.p(n))

    def test_script_epuise_en_pas_a_pas_garde_l_image_de_l_attente(self):
        r = lancer(["--keys", "3:1:a,3:2:x", "--snapshot", self.p("w.png"), "--dump", "-"],
                   entree=b"5\n")
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"key script", r.stderr)
        self.assertEqual(r.stdout.count(b"\n"), 6)
        self.assertTrue(png_entier(self.lire("w.png")))


class Saisie(Dossier):
    """The number of ants read from the standard input."""

    def test_les_lignes_trop_longues_sont_refusees_entieres(self):
        cas = [
            ("spaces, then 25", b" " * 4096 + b"25\n3\n", 3),
            ("7, spaces, then junk", b"7" + b" " * 4096 + b"junk\n3\n", 3),
            ("as long as the limit", b" " * 4094 + b"25\n3\n", 25),
        ]
        for nom, entree, fourmis in cas:
            with self.subTest(nom):
                r = lancer(["--dump", "-"], entree=entree)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stdout.count(b"\n"), fourmis + 1)

    def test_une_entree_sans_fin_ou_illisible_finit_avec_un_message(self):
        cas = [
            ("zeros", "< /dev/zero", b"bytes of input"),
            ("refused lines without end", "< <(yes)", b"bytes of input"),
            ("a folder", "< /", b"Is a directory"),
            ("closed", "<&-", b"Bad file descriptor"),
            ("empty", "< /dev/null", "Entrée terminée".encode()),
        ]
        for nom, redirection, message in cas:
            with self.subTest(nom):
                debut = time.monotonic()
                r = shell(f'"$F" --headless --cycles 3 --dump - {redirection}', entree=None)
                self.assertEqual(r.returncode, 1, r.stderr[-300:])
                self.assertEqual(r.stdout, b"")
                self.assertIn(message, r.stderr.splitlines()[-1])
                self.assertLess(time.monotonic() - debut, 30)

    def test_chaque_ligne_refusee_le_dit_sur_l_erreur_standard(self):
        r = lancer(["--dump", "-"], entree=b"abc\n0\n1000\n4\n")
        self.assertEqual(r.returncode, 0)
        self.assertEqual(r.stderr.count("Nombre refusé".encode()), 3)
        self.assertNotIn(b"Nombre de fourmi", r.stderr)  # no prompt for a file

    def test_la_question_est_posee_sur_un_terminal(self):
        maitre, esclave = pty.openpty()
        try:
            os.write(maitre, b"abc\n4\n")
            r = subprocess.run([EXE, "--headless", "--seed", "3", "--cycles", "4", "--dump", "-"],
                               stdin=esclave, capture_output=True, timeout=60)
        finally:
            os.close(esclave)
            os.close(maitre)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr.count(b"Nombre de fourmi pour cette simulation : "), 2)
        self.assertEqual(r.stdout.count(b"\n"), 5)


if __name__ == "__main__":
    unittest.main()
