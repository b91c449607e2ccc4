#!/usr/bin/env python3
"""The program as users get it: installed by cmake --install and by run.sh,
its Debian packages, and README's recipes that spread a sweep over GNU
parallel through ssh and over a Slurm cluster, run as README writes them on
daemons of this machine that the tests start and stop.

    test_installation.py -v GROUP        (one CTest test per group)

FOURMILIERE_EXE is the program built for the tests, FOURMILIERE_CONSTRUCTION
its build tree, FOURMILIERE_SOURCE the clone, FOURMILIERE_FENETRE ON when the
build has the window. With FOURMILIERE_DPKG=1 (CI's machine, which is thrown
away after), the packages are also installed into the system with dpkg -i and
removed again. A group that cannot run here (not root, a tool missing) exits
with status 77, which CTest reports as skipped, and says why.
"""

import glob
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

EXE = os.environ["FOURMILIERE_EXE"]
CONSTRUCTION = os.environ["FOURMILIERE_CONSTRUCTION"]
SOURCE = os.environ["FOURMILIERE_SOURCE"]
FENETRE = os.environ.get("FOURMILIERE_FENETRE", "ON") == "ON"
README = os.path.join(SOURCE, "README.md")
# The pages whose commands are run as written: README, then docs/ by name.
PAGES = [README] + sorted(glob.glob(os.path.join(SOURCE, "docs", "*.md")))
DELAI = 600

sys.path.insert(0, os.path.join(SOURCE, "scripts"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "docs"))
from images import PALETTE, lire_png  # noqa: E402
from test_docs import ancres, liens  # noqa: E402
from ligne_commande import verifier_completion, verifier_texte_manuel  # noqa: E402


class Impossible(Exception):
    """What this machine lacks for a group: the group is skipped."""


def exiger(*outils, root=False):
    if root and os.geteuid() != 0:
        raise Impossible("needs root (it starts system daemons)")
    for outil in outils:
        if shutil.which(outil) is None and not os.path.exists(outil):
            raise Impossible(outil + " is not installed (./test.sh --install installs it)")


def lancer(commande, **options):
    """Runs a command, its output as text; fails the test on a bad status."""
    options.setdefault("timeout", DELAI)
    r = subprocess.run(commande, capture_output=True, text=True, **options)
    if r.returncode != 0:
        raise AssertionError("%s: status %d\n%s%s" % (commande, r.returncode, r.stdout[-3000:], r.stderr[-3000:]))
    return r


def port_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def vivant(pid):
    """The process is there and no zombie (a daemon's parent may never reap it)."""
    try:
        with open("/proc/%s/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def attendre(condition, quoi, delai=60, pause=0.1):
    fin = time.monotonic() + delai
    while time.monotonic() < fin:
        v = condition()
        if v:
            return v
        time.sleep(pause)
    raise AssertionError("waited %d s for %s" % (delai, quoi))


def blocs_page(page):
    """The code blocks (indented by four blanks) of a page, each a list of lines."""
    with open(page) as f:
        lignes = f.read().split("\n")
    blocs, bloc, avant = [], [], ""
    for ligne in lignes:
        if ligne.startswith("    ") and (bloc or avant.strip() == ""):
            bloc.append(ligne[4:])
        else:
            if bloc:
                blocs.append(bloc)
            bloc = []
        avant = ligne
    if bloc:
        blocs.append(bloc)
    return blocs


def blocs_readme():
    """The code blocks of README and docs/*.md, page after page."""
    return [b for page in PAGES for b in blocs_page(page)]


def bloc_readme(condition, quoi):
    choisis = [b for b in blocs_readme() if condition(b)]
    if len(choisis) != 1:
        raise AssertionError("README and docs/ should have one block of %s, they have %d" % (quoi, len(choisis)))
    return choisis[0]


def texte_pages():
    """README and docs/*.md, one after the other."""
    texte = ""
    for page in PAGES:
        with open(page) as f:
            texte += f.read() + "\n"
    return texte


def commandes(bloc):
    """The shell lines of a block, a line ending in \\ joined to the next, comments dropped."""
    texte = "\n".join(bloc).replace("\\\n", " ")
    return [re.sub(r"\s+#.*$", "", l).strip() for l in texte.split("\n") if l.strip()]


def installer(prefixe):
    lancer(["cmake", "--install", CONSTRUCTION, "--prefix", prefixe])


def version(programme):
    """What --version prints, less the mark of a tree changed since its
    commit (the trees built here may be built at other moments)."""
    return lancer([programme, "--version"]).stdout.replace("-modified)", ")")


class Dossier(unittest.TestCase):
    """A test with a temporary folder of its own."""

    def setUp(self):
        self.dossier = tempfile.mkdtemp(prefix="fourmiliere-installation-")
        self.addCleanup(shutil.rmtree, self.dossier, True)

    def chemin(self, *noms):
        return os.path.join(self.dossier, *noms)

    def lu(self, *noms):
        with open(self.chemin(*noms), "rb") as f:
            return f.read()


class Installe(Dossier):
    """Checks shared by every way of installing: the program installed under
    `racine` (bin/, share/) makes the runs of the one built, and its manual,
    completion and desktop files are right."""

    SWEEP = ["experiment", "--ants", "3,40", "--seeds", "1-3", "--cycles", "400"]

    def verifier_programme(self, programme):
        self.assertEqual(version(programme), version(EXE))
        self.assertEqual(lancer([programme] + self.SWEEP).stdout, lancer([EXE] + self.SWEEP).stdout)
        course = ["--headless", "--ants", "25", "--seed", "7", "--cycles", "300", "--dump", "-"]
        self.assertEqual(lancer([programme] + course).stdout, lancer([EXE] + course).stdout)

    def verifier_manuel(self, manuel, **options):
        env = dict(options.pop("env", os.environ), MANWIDTH="200")
        r = lancer(["man", "--warnings"] + manuel, env=env, **options)
        texte = re.sub(r".\x08", "", r.stdout)
        self.assertEqual(r.stderr, "", "groff's warnings")
        # Every option of every help, every subcommand and parameter, so that
        # the page cannot go stale.
        verifier_texte_manuel(self, texte, EXE)
        version = lancer([EXE, "--version"]).stdout.split()[1]
        self.assertIn("fourmiliere " + version, texte)

    def verifier_completion(self, script):
        """The script loads in a plain bash, and completes a table of cases."""
        verifier_completion(self, script, EXE)

    def verifier_documentation(self, doc):
        """The documentation installed in `doc` (share/doc/fourmiliere): every
        relative link and picture of its pages reaches what it names there."""
        pages = [os.path.join(doc, "README.md")] + sorted(glob.glob(os.path.join(doc, "docs", "*.md")))
        self.assertEqual({os.path.relpath(p, doc) for p in pages},
                         {"README.md"} | {"docs/" + f for f in os.listdir(os.path.join(SOURCE, "docs"))
                                          if f.endswith(".md")})
        vus = 0
        for page in pages:
            for cible, fichier, fragment in liens(page):
                vise = os.path.normpath(os.path.join(os.path.dirname(page), fichier)) if fichier else page
                # The pages for those who work on the clone are not installed
                # (the copyright file is, at its own place).
                if os.path.relpath(vise, doc).split(os.sep)[0] in ("HACKING.md", "bench", "packaging"):
                    continue
                with self.subTest(page=os.path.relpath(page, doc), lien=cible):
                    self.assertTrue(os.path.exists(vise), "not installed")
                    if fragment:
                        self.assertIn(fragment, ancres(vise))
                    with open(vise, "rb") as f, open(os.path.join(SOURCE, os.path.relpath(vise, doc)), "rb") as g:
                        self.assertEqual(f.read(), g.read(), "not the clone's")
                    vus += 1
        # The worlds the pages show among them.
        self.assertGreater(vus, 20)
        for monde in ("empty", "patches", "maze"):
            self.assertEqual(lire_png(os.path.join(doc, "worlds", monde + ".png"))[:2], (640, 480))

    def verifier_copyright(self, chemin):
        """The copyright file, machine-readable as Debian reads it (DEP-5, by
        Debian's own parser), names the program's licence and that of the
        glyphs it embeds, each with its text."""
        script = r"""
import sys, debian.copyright as c
cp = c.Copyright(open(sys.argv[1]), strict=True)
textes = {l.license.synopsis for l in cp.all_license_paragraphs() if l.license.text}
for p in cp.all_files_paragraphs():
    assert p.copyright.strip(), p.files
    assert p.license.synopsis in textes or p.license.text, p.files
print(cp.find_files_paragraph("program/commandes/principal.cpp").license.synopsis)
print(cp.find_files_paragraph("genere/police_cp437.cpp").license.synopsis)
"""
        r = lancer(["/usr/bin/python3", "-c", script, chemin])
        self.assertEqual(r.stdout.split(), ["GPL-3+", "GPL-2+"])
        with open(chemin) as f:
            self.assertTrue(f.readline().startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                                    "copyright-format/1.0/"))

    def verifier_bureau(self, partage):
        """The desktop entry, its icon and the AppStream metadata."""
        bureau = os.path.join(partage, "applications", "org.fourmiliere.fourmiliere.desktop")
        meta = os.path.join(partage, "metainfo", "org.fourmiliere.fourmiliere.metainfo.xml")
        r = lancer(["desktop-file-validate", bureau])
        self.assertNotIn("error", r.stdout + r.stderr)
        lancer(["appstreamcli", "validate", "--no-net", meta])
        with open(bureau) as f:
            entree = dict(l.split("=", 1) for l in f.read().splitlines() if "=" in l)
        self.assertEqual(entree["Exec"], "fourmiliere")
        with open(meta) as f:
            self.assertIn("<launchable type=\"desktop-id\">%s</launchable>" % os.path.basename(bureau), f.read())
        largeur, hauteur, codes = lire_png(os.path.join(partage, "icons", "hicolor", "256x256", "apps",
                                                        entree["Icon"] + ".png"))
        self.assertEqual((largeur, hauteur), (256, 256))
        self.assertLess(max(codes), len(PALETTE))
        # The nest's ring and ants: the program's own picture.
        self.assertIn(8, codes)
        self.assertIn(15, codes)


class Prefixe(Installe):
    """cmake --install into an empty prefix."""

    def setUp(self):
        super().setUp()
        installer(self.chemin("p"))

    def test_the_files_go_where_a_system_looks_for_them(self):
        trouves = set()
        for dossier, _, fichiers in os.walk(self.chemin("p")):
            trouves |= {os.path.relpath(os.path.join(dossier, f), self.chemin("p")) for f in fichiers}
        paquet = "fourmiliere" if FENETRE else "fourmiliere-headless"
        attendus = {"bin/fourmiliere", "share/man/man1/fourmiliere.1.gz",
                    "share/bash-completion/completions/fourmiliere", "share/doc/fourmiliere/README.md",
                    "share/doc/fourmiliere/LICENSE", "share/doc/%s/copyright" % paquet}
        attendus |= {"share/doc/fourmiliere/docs/" + f for f in os.listdir(os.path.join(SOURCE, "docs"))}
        attendus |= {"share/doc/fourmiliere/worlds/" + f for f in os.listdir(os.path.join(SOURCE, "worlds"))}
        if FENETRE:
            attendus |= {"share/applications/org.fourmiliere.fourmiliere.desktop",
                         "share/metainfo/org.fourmiliere.fourmiliere.metainfo.xml",
                         "share/icons/hicolor/256x256/apps/fourmiliere.png"}
        self.assertEqual(trouves, attendus)
        self.assertTrue(os.access(self.chemin("p", "bin", "fourmiliere"), os.X_OK))

    def test_the_installed_documentation_has_what_its_pages_show(self):
        self.verifier_documentation(self.chemin("p", "share", "doc", "fourmiliere"))
        paquet = "fourmiliere" if FENETRE else "fourmiliere-headless"
        self.verifier_copyright(self.chemin("p", "share", "doc", paquet, "copyright"))
        with open(self.chemin("p", "share", "doc", "fourmiliere", "LICENSE")) as f:
            self.assertIn("GNU GENERAL PUBLIC LICENSE\n                       Version 3", f.read())

    def test_the_installed_program_makes_the_runs_of_the_built_one(self):
        self.verifier_programme(self.chemin("p", "bin", "fourmiliere"))

    def test_man_renders_the_page_with_every_option(self):
        exiger("man")
        self.verifier_manuel(["-l", self.chemin("p", "share", "man", "man1", "fourmiliere.1.gz")])
        # Found by its name, as man finds installed pages.
        self.verifier_manuel(["fourmiliere"], cwd="/",
                             env=dict(os.environ, MANPATH=self.chemin("p", "share", "man")))

    def test_the_completion_loads_in_bash_and_completes(self):
        self.verifier_completion(self.chemin("p", "share", "bash-completion", "completions", "fourmiliere"))

    @unittest.skipUnless(FENETRE, "built without the window")
    def test_the_desktop_entry_and_the_metadata_are_valid(self):
        exiger("desktop-file-validate", "appstreamcli")
        self.verifier_bureau(self.chemin("p", "share"))


class Lanceur(Dossier):
    """./run.sh, as README says to use it."""

    RUN = os.path.join(SOURCE, "run.sh")

    def run_sh(self, *args, **options):
        return lancer([self.RUN, *args], cwd=options.pop("cwd", self.dossier), **options)

    def test_relative_paths_are_the_callers(self):
        suivis = lancer(["git", "-C", SOURCE, "status", "--porcelain", "--ignored"]).stdout
        self.run_sh("--headless", "--ants", "25", "--seed", "7", "--cycles", "200", "--snapshot", "monde.png",
                    "--dump", "fourmis.tsv", "--record", "session.rep")
        os.mkdir(self.chemin("sous"))
        self.run_sh("--headless", "--replay", "../session.rep", "--dump", "rejoue.tsv", cwd=self.chemin("sous"))
        self.assertEqual(self.lu("sous", "rejoue.tsv"), self.lu("fourmis.tsv"))
        self.assertEqual(lire_png(self.chemin("monde.png"))[:2], (640, 480))
        self.run_sh("experiment", "--ants", "3", "--seeds", "1-2", "--cycles", "50", "--out", "table.csv")
        self.run_sh("experiment", "--merge", "table.csv", "--out", "fusion.csv")
        self.assertEqual(self.lu("fusion.csv"), self.lu("table.csv"))
        # Nothing was written in the clone.
        self.assertEqual(lancer(["git", "-C", SOURCE, "status", "--porcelain", "--ignored"]).stdout, suivis)
        # The listed commands name the program by a path that works anywhere.
        liste = self.run_sh("experiment", "--ants", "3", "--seeds", "1", "--cycles", "50", "--list").stdout
        self.assertEqual(liste.split()[0], os.path.join(SOURCE, "build-run", "fourmiliere"))

    def test_a_repeated_run_sh_starts_at_once_and_says_nothing(self):
        self.run_sh("--version")
        # What a reader of README does in the clone (mkdir -p scratch), and
        # what a job leaves there, change its top folder but no source.
        if not os.path.exists(os.path.join(SOURCE, "scratch")):
            os.mkdir(os.path.join(SOURCE, "scratch"))
            self.addCleanup(os.rmdir, os.path.join(SOURCE, "scratch"))
        reste = os.path.join(SOURCE, "slurm-essai-%d.out" % os.getpid())
        open(reste, "w").close()
        self.addCleanup(os.remove, reste)
        os.utime(SOURCE)
        durees = []
        for _ in range(3):
            debut = time.monotonic()
            r = self.run_sh("--version")
            durees.append(time.monotonic() - debut)
            self.assertEqual(r.stderr, "")
            self.assertEqual(r.stdout.replace("-modified)", ")"), version(EXE))
        self.assertLess(min(durees), 0.5, durees)

    def test_a_build_off_a_terminal_says_what_it_does(self):
        self.run_sh("--version")
        # A source changed: the next start builds again, and says so.
        os.utime(os.path.join(SOURCE, "CMakeLists.txt"))
        r = self.run_sh("--version")
        self.assertEqual(r.stdout.replace("-modified)", ")"), version(EXE))
        lignes = r.stderr.splitlines()
        self.assertIn("Building fourmiliere again in %s/: its sources changed" % os.path.join(SOURCE, "build-run"),
                      lignes)
        self.assertEqual(lignes[-1], "Building fourmiliere: 100 %")
        self.assertEqual(self.run_sh("--version").stderr, "")

    def test_a_build_step_says_each_tenth_done_and_its_log_on_failure(self):
        """scripts/construction.sh, which run.sh and web.sh build through, on
        a stand-in build: its lines off a terminal, its log, its failure."""
        journal = self.chemin("journal")
        def etape(sortie, statut):
            return subprocess.run(
                ["bash", "-c", '. "$1"; fausse() { printf "%%s\\n" %s; return %d; }; '
                 'etape_construction "$2" "Building it" fausse' % (sortie, statut),
                 "bash", os.path.join(SOURCE, "scripts", "construction.sh"), journal],
                capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=DELAI)
        r = etape("'-- configured' '[  3%] a' '[  9%] b' '[ 14%] c' '[ 47%] d' '[100%] e'", 0)
        self.assertEqual(r.returncode, 0)
        self.assertEqual(r.stdout, "")
        self.assertEqual(r.stderr.splitlines(), ["Building it: %d %%" % p for p in (0, 10, 40, 100)])
        with open(journal) as f:
            self.assertEqual(f.read().splitlines(), ["-- configured", "[  3%] a", "[  9%] b", "[ 14%] c",
                                                     "[ 47%] d", "[100%] e"])
        os.remove(journal)
        r = etape("'[ 20%] a' 'error: it broke'", 2)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr.splitlines(), ["Building it: 20 %", "[ 20%] a", "error: it broke",
                                                 "Building it failed (its log: %s)" % journal])

    def test_run_sh_installs_into_a_prefix(self):
        self.run_sh("--install", "p")
        self.assertEqual(version(self.chemin("p", "bin", "fourmiliere")), version(EXE))
        self.assertTrue(os.path.exists(self.chemin("p", "share", "man", "man1", "fourmiliere.1.gz")))


class Paquets(Installe):
    """The Debian packages of scripts/deb.sh: their names, their dependencies,
    the program from them."""

    @classmethod
    def setUpClass(cls):
        exiger("dpkg-deb", "dpkg-shlibdeps", "objdump")
        lancer([os.path.join(SOURCE, "scripts", "deb.sh")])
        version = lancer([EXE, "--version"]).stdout.split()[1]
        architecture = lancer(["dpkg", "--print-architecture"]).stdout.strip()
        cls.paquets = {nom: os.path.join(SOURCE, "build-deb", "%s_%s_%s.deb" % (nom, version, architecture))
                       for nom in ("fourmiliere", "fourmiliere-headless")}

    def champ(self, paquet, nom):
        return lancer(["dpkg-deb", "-f", self.paquets[paquet], nom]).stdout.strip()

    def deballer(self, paquet):
        racine = self.chemin(paquet)
        lancer(["dpkg-deb", "-x", self.paquets[paquet], racine])
        return racine

    def paquets_des_bibliotheques(self, programme):
        """The Debian packages of the shared libraries the program links."""
        noms = re.findall(r"NEEDED\s+(\S+)", lancer(["objdump", "-p", programme]).stdout)
        chemins = dict(re.findall(r"^\s+(\S+) \(libc6,x86-64[^)]*\) => (\S+)$",
                                  lancer(["ldconfig", "-p"]).stdout, re.M))
        paquets = set()
        for nom in noms:
            chemin = os.path.realpath(chemins[nom])
            r = subprocess.run(["dpkg", "-S", chemin], capture_output=True, text=True)
            if r.returncode != 0:
                r = lancer(["dpkg", "-S", "/usr" + chemin if not chemin.startswith("/usr") else chemin[4:]])
            paquets.add(r.stdout.split(":")[0])
        return noms, paquets

    def test_each_package_depends_on_the_libraries_its_program_links(self):
        for paquet, fenetre in (("fourmiliere", True), ("fourmiliere-headless", False)):
            with self.subTest(paquet=paquet):
                self.assertEqual(self.champ(paquet, "Package"), paquet)
                racine = self.deballer(paquet)
                noms, paquets = self.paquets_des_bibliotheques(os.path.join(racine, "usr", "bin", "fourmiliere"))
                dependances = {d.split()[0] for d in self.champ(paquet, "Depends").split(", ")}
                self.assertEqual(dependances, paquets)
                self.assertEqual(any("SDL2" in n for n in noms), fenetre, noms)
                self.assertEqual(any(d.startswith("libsdl2") for d in dependances), fenetre, dependances)
                self.assertEqual(self.champ(paquet, "Conflicts"),
                                 "fourmiliere-headless" if fenetre else "fourmiliere")
                self.assertIn("gnuplot-nox", self.champ(paquet, "Recommends"))

    def test_the_program_of_each_package_runs_from_it(self):
        for paquet in self.paquets:
            with self.subTest(paquet=paquet):
                racine = self.deballer(paquet)
                programme = os.path.join(racine, "usr", "bin", "fourmiliere")
                self.verifier_programme(programme)
                self.verifier_manuel(["-l", os.path.join(racine, "usr", "share", "man", "man1", "fourmiliere.1.gz")])
                self.verifier_completion(os.path.join(racine, "usr", "share", "bash-completion", "completions",
                                                      "fourmiliere"))
                self.verifier_documentation(os.path.join(racine, "usr", "share", "doc", "fourmiliere"))
                # Where Debian looks for it: the package's own name.
                self.verifier_copyright(os.path.join(racine, "usr", "share", "doc", paquet, "copyright"))
                if paquet == "fourmiliere":
                    self.verifier_bureau(os.path.join(racine, "usr", "share"))
                else:
                    self.assertFalse(os.path.exists(os.path.join(racine, "usr", "share", "applications")))
                    # Without the window, a run without --headless says so.
                    r = subprocess.run([programme, "--seed", "1"], capture_output=True, text=True,
                                       stdin=subprocess.DEVNULL, timeout=DELAI)
                    self.assertEqual(r.returncode, 1)
                    self.assertIn("--headless", r.stderr)
                shutil.rmtree(racine)

    @unittest.skipUnless(os.environ.get("FOURMILIERE_DPKG") == "1" and os.geteuid() == 0,
                         "installs into the system: CI's machine only (FOURMILIERE_DPKG=1)")
    def test_dpkg_installs_each_package_into_the_system(self):
        self.addCleanup(subprocess.run, ["dpkg", "--purge", "fourmiliere", "fourmiliere-headless"],
                        capture_output=True)
        for paquet in ("fourmiliere", "fourmiliere-headless"):
            with self.subTest(paquet=paquet):
                # The second replaces the first.
                lancer(["dpkg", "-i", self.paquets[paquet]])
                etat = lancer(["dpkg-query", "-W", "-f=${Status}", paquet]).stdout
                self.assertEqual(etat, "install ok installed")
                self.assertEqual(lancer(["command -v fourmiliere"], shell=True).stdout.strip(), "/usr/bin/fourmiliere")
                self.verifier_programme("/usr/bin/fourmiliere")
                # Unless this system's dpkg is told to leave the manual pages out.
                if os.path.exists("/usr/share/man/man1/fourmiliere.1.gz") or not exclu("/usr/share/man/"):
                    self.verifier_manuel(["fourmiliere"], cwd="/")
                self.verifier_completion("/usr/share/bash-completion/completions/fourmiliere")
        self.assertNotEqual(subprocess.run(["dpkg-query", "-W", "-f=${Status}", "fourmiliere"],
                                           capture_output=True, text=True).stdout, "install ok installed")


class Recettes(Dossier):
    """The commands of README and docs/*.md as they are written, from a
    folder that stands for the clone (its run.sh and worlds/ links to the clone's):
    whatever they write goes into scratch/. Each page's commands run in a
    folder of their own, in the page's order, as a reader follows it; within
    a page, a block that reads nothing its page wrote before it runs in a
    folder of its own too, so that each section stands alone."""

    # Where README's commands write and read files.
    ECRIT = re.compile(r"(?:--(?:snapshot|dump|stats|plot|record|movie|out|result)|>) (scratch/\S+)")
    LIT = re.compile(r"(?:<|--replay|--merge) (scratch/\S+)")
    # What these tests do not run: the window (a stand-in replaces a window
    # run that records), the tests, the page, the packages, an ssh to other
    # machines, an installation into the user's home.
    HORS = re.compile(r"^(\./test\.sh|\./web\.sh|scripts/|sudo |node |#|fourmiliere-replay|seed |ants |key |end |"
                      r"check |parallel --sshlogin)|--install")

    def executable(self, commande):
        if self.HORS.search(commande) or not re.match(r"(mkdir -p scratch$|parallel |(echo \d+ \| )?\./run\.sh )",
                                                       commande):
            return None
        if "./run.sh" not in commande or "--headless" in commande or "./run.sh experiment" in commande:
            return commande
        if "--record " in commande:
            # A session played in the window, then stopped: here a headless one.
            sans = re.sub(r" --(panel)|--(speed|scale) \S+", "", commande)
            return sans + " --headless --ants 25 --cycles 300"
        return None

    def test_the_recipes_of_readme_write_into_scratch_only(self):
        suivis = lancer(["git", "-C", SOURCE, "status", "--porcelain", "--ignored"]).stdout
        faites = 0
        for page in PAGES:
            faites += self.recettes(page)
        self.assertGreater(faites, 10)
        self.assertEqual(lancer(["git", "-C", SOURCE, "status", "--porcelain", "--ignored"]).stdout, suivis)

    def recettes(self, page):
        """Runs the commands of a page; how many it ran."""
        dossier, ecrits, faites, prepare = None, set(), 0, False
        for bloc in blocs_page(page):
            recette = [c for c in map(self.executable, commandes(bloc)) if c]
            if not recette:
                continue
            lus = {f for c in recette for f in self.LIT.findall(c)}
            ecrits_ici = {f for c in recette for f in self.ECRIT.findall(c)}
            if recette == ["mkdir -p scratch"]:
                # Said once at the top of a page, for every block after it.
                prepare = True
            elif dossier is None or not (lus - ecrits_ici) <= ecrits or not lus - ecrits_ici:
                dossier = tempfile.mkdtemp(dir=self.dossier)
                os.symlink(os.path.join(SOURCE, "run.sh"), os.path.join(dossier, "run.sh"))
                # The clone's worlds, which the pages' recipes name as the clone has them.
                os.symlink(os.path.join(SOURCE, "worlds"), os.path.join(dossier, "worlds"))
                if prepare:
                    os.mkdir(os.path.join(dossier, "scratch"))
                ecrits = set()
            if dossier is None:
                continue
            for commande in recette:
                with self.subTest(commande=commande):
                    lancer(["bash", "-c", "set -o pipefail; " + commande], cwd=dossier, stdin=subprocess.DEVNULL)
                    faites += 1
            ecrits |= ecrits_ici
            for racine, _, fichiers in os.walk(dossier):
                for f in fichiers:
                    chemin = os.path.relpath(os.path.join(racine, f), dossier)
                    self.assertTrue(chemin == "run.sh" or chemin.startswith("scratch/"), chemin)
            for f in ecrits_ici:
                self.assertTrue(os.path.exists(os.path.join(dossier, f)), f)
        return faites


def exclu(dossier):
    """This system's dpkg leaves out what it installs in `dossier` (path-exclude)."""
    regles = ""
    for nom in os.listdir("/etc/dpkg/dpkg.cfg.d") if os.path.isdir("/etc/dpkg/dpkg.cfg.d") else []:
        with open(os.path.join("/etc/dpkg/dpkg.cfg.d", nom), errors="replace") as f:
            regles += f.read()
    return "path-exclude " + dossier in regles or "path-exclude=" + dossier in regles


# ------------------------------------------------------------------ clusters

def balayage_de(ligne, *retires):
    """The arguments of a `fourmiliere experiment` line of README, without
    the options named (and their values)."""
    mots = ligne.split()
    debut = mots.index("experiment")
    garde, i = [], debut + 1
    while i < len(mots):
        if mots[i] in retires:
            i += 1 if mots[i] in ("--list", "--resume") else 2
            continue
        if mots[i] == ">":
            break
        garde.append(mots[i])
        i += 1
    return ["experiment"] + garde


class Slurm(Dossier):
    """README's job array on a one-node Slurm cluster of this machine: munge,
    slurmctld and slurmd from Debian's packages, a configuration of its own."""

    def setUp(self):
        exiger("munged", "slurmctld", "slurmd", "sbatch", "squeue", "scontrol", root=True)
        super().setUp()
        installer(self.chemin("p"))
        self.demarrer()

    def demarrer(self):
        d = self.chemin
        for nom in ("munge", "etat", "spool", "travail"):
            os.mkdir(d(nom))
        os.chmod(d("munge"), 0o700)
        with open(d("munge", "cle"), "wb") as f:
            f.write(os.urandom(1024))
        os.chmod(d("munge", "cle"), 0o400)
        prise = d("munge", "prise")
        lancer(["munged", "--force", "--key-file", d("munge", "cle"), "--socket", prise,
                "--pid-file", d("munge", "pid"), "--log-file", d("munge", "journal"), "--seed-file", d("munge", "graine")])
        self.addCleanup(self.arreter, d("munge", "pid"))
        # The node has the cores README's job asks for, whatever this machine has.
        with open(d("slurm.conf"), "w") as f:
            f.write("\n".join([
                "ClusterName=fourmiliere", "SlurmctldHost=localhost",
                "SlurmctldPort=%d" % port_libre(), "SlurmdPort=%d" % port_libre(),
                "SlurmUser=root", "SlurmdUser=root",
                "AuthType=auth/munge", "CredType=cred/munge", "AuthInfo=socket=" + prise,
                "StateSaveLocation=" + d("etat"), "SlurmdSpoolDir=" + d("spool"),
                "SlurmctldPidFile=" + d("slurmctld.pid"), "SlurmdPidFile=" + d("slurmd.pid"),
                "SlurmctldLogFile=" + d("slurmctld.log"), "SlurmdLogFile=" + d("slurmd.log"),
                "ProctrackType=proctrack/pgid", "TaskPlugin=task/none", "MpiDefault=none",
                "JobAcctGatherType=jobacct_gather/none", "AccountingStorageType=accounting_storage/none",
                "SelectType=select/cons_tres", "SelectTypeParameters=CR_CPU", "SchedulerType=sched/backfill",
                "ReturnToService=2", "SlurmdParameters=config_overrides", "KillWait=10", "MailProg=/bin/true",
                "NodeName=localhost NodeAddr=127.0.0.1 CPUs=64 State=UNKNOWN",
                "PartitionName=essai Nodes=localhost Default=YES MaxTime=INFINITE State=UP", ""]))
        self.env = dict(os.environ, SLURM_CONF=d("slurm.conf"),
                        PATH=d("p", "bin") + os.pathsep + os.environ["PATH"])
        lancer(["slurmctld", "-i", "-f", d("slurm.conf")], env=self.env)
        self.addCleanup(self.arreter, d("slurmctld.pid"))
        lancer(["slurmd", "-f", d("slurm.conf"), "-N", "localhost"], env=self.env)
        self.addCleanup(self.arreter, d("slurmd.pid"))
        attendre(lambda: subprocess.run(["sinfo", "-h", "-o", "%T"], env=self.env, capture_output=True,
                                        text=True).stdout.strip() == "idle", "the node to be idle")

    def arreter(self, fichier_pid):
        """Ends a daemon and waits until it is gone."""
        try:
            with open(fichier_pid) as f:
                pid = int(f.read())
            os.kill(pid, signal.SIGTERM)
            attendre(lambda: not vivant(pid), "the daemon's end", delai=30)
        except (OSError, ValueError):
            pass

    def slurm(self, *commande):
        return lancer(list(commande), env=self.env, cwd=self.chemin("travail"))

    def test_the_job_array_of_readme_makes_the_table_of_one_sweep(self):
        bloc = bloc_readme(lambda b: b[0] == "#!/bin/sh" and any(l.startswith("#SBATCH") for l in b),
                           "a Slurm job")
        directives = [l for l in bloc if l.startswith("#SBATCH")]
        self.assertTrue(any(l.startswith("#SBATCH --time=") for l in directives), directives)
        self.assertIn("#SBATCH --requeue", directives)
        # Each attempt of a requeued task adds to its log.
        self.assertIn("#SBATCH --open-mode=append", directives)
        coeurs = int(re.search(r"--cpus-per-task=(\d+)", "\n".join(directives)).group(1))
        ligne = [c for c in commandes(bloc) if not c.startswith("#")][0]
        self.assertRegex(ligne, r"^(exec )?fourmiliere experiment ", "the job names the installed program")
        parts = int(re.search(r"--array=1-(\d+)", "\n".join(directives)).group(1))
        with open(self.chemin("travail", "sweep.sh"), "w") as f:
            f.write("\n".join(bloc) + "\n")
        travail = self.slurm("sbatch", "--parsable", "sweep.sh").stdout.strip()

        # The first part stopped as a preemption stops it (SIGTERM), and put
        # back in the queue: it goes on from the rows it had.
        cible = ("--shard", "1/%d" % parts)
        def de_la_part(pid):
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    mots = f.read().decode().split("\0")
            except OSError:
                return False
            return "experiment" in mots and cible[0] in mots and mots[mots.index(cible[0]) + 1] == cible[1]
        def parent(pid):
            try:
                with open("/proc/%s/stat" % pid) as f:
                    return f.read().rsplit(")", 1)[1].split()[1]
            except OSError:
                return None
        def processus():
            # The program itself, not one of its workers (forks of it).
            for pid in filter(str.isdigit, os.listdir("/proc")):
                if de_la_part(pid) and not de_la_part(parent(pid)):
                    return pid
            return None
        pid = attendre(processus, "the first part's program", delai=120, pause=0.01)
        # Stopped once a run has finished: one of its workers is gone.
        vus = set()
        def une_finie():
            try:
                with open("/proc/%s/task/%s/children" % (pid, pid)) as f:
                    enfants = set(f.read().split())
            except OSError:
                return True
            vus.update(enfants)
            return any(not vivant(e) for e in vus)
        attendre(une_finie, "a run of the first part to finish", delai=120, pause=0.005)
        # Its row is through the pipe by then; a moment for the program to read it.
        time.sleep(0.2)
        self.slurm("scontrol", "requeue", travail + "_1")
        attendre(lambda: not vivant(pid), "the first part's end", delai=60)
        sortie = self.chemin("travail", "slurm-%s_1.out" % travail)
        self.assertTrue(os.path.exists(self.chemin("travail", "part-1.csv")),
                        "the first part stopped left no table: " + open(sortie).read())
        with open(self.chemin("travail", "part-1.csv")) as f:
            gardees = len(f.read().splitlines()) - 1
        # Slurm holds a requeued job back two minutes; once it is back in the
        # queue, it may go at once here.
        attendre(lambda: self.slurm("squeue", "-h", "-j", travail + "_1", "-o", "%T").stdout.strip() == "PENDING",
                 "the first part back in the queue", delai=60)
        self.slurm("scontrol", "update", "JobId=%s_1" % travail, "StartTime=now")

        attendre(lambda: self.slurm("squeue", "-h", "-j", travail).stdout.strip() == "", "the job array's end",
                 delai=DELAI, pause=1)
        self.assertIn("Restarts=1", self.slurm("scontrol", "show", "job", travail + "_1").stdout)
        sorties = {}
        fin = re.compile(r"fourmiliere: (\d+) of (\d+) runs in the table; (\d+) made in [\d.]+ s \([^)]*, "
                         r"(\d+) workers\)(.*)")
        for i in range(1, parts + 1):
            with open(self.chemin("travail", "slurm-%s_%d.out" % (travail, i))) as f:
                sorties[i] = f.read()
            fins = fin.findall(sorties[i])
            # The first part's log holds both its attempts: the one stopped, then the one that finished.
            self.assertEqual(len(fins), 2 if i == 1 else 1, sorties[i])
            self.assertEqual(fins[-1][0], fins[-1][1], sorties[i])
            # This cluster binds no task to its cores (TaskPlugin=task/none): the
            # workers are the cores the task was given, not the whole machine's.
            for f in fins:
                self.assertEqual(int(f[3]), coeurs, sorties[i])
        premiere, derniere = fin.findall(sorties[1])
        self.assertIn("interrupted", premiere[4])
        faites = int(derniere[2])
        total = int(derniere[1])
        self.assertTrue(0 < gardees < total, "the part was stopped with %d of its %d rows" % (gardees, total))
        self.assertEqual(faites, total - gardees, sorties[1])

        # README's merge, as written, against the same sweep made at once.
        fusion = re.search(r"`(fourmiliere experiment --merge [^`]*)`", texte_pages()).group(1)
        lancer(["sh", "-c", fusion], cwd=self.chemin("travail"), env=self.env)
        lancer(["fourmiliere"] + balayage_de(ligne, "--shard", "--out", "--resume", "--jobs") + ["--out", "seul.csv"],
               cwd=self.dossier, env=self.env)
        self.assertEqual(self.lu("travail", "all.csv"), self.lu("seul.csv"))


class ParalleleSsh(Dossier):
    """README's GNU parallel recipe, on this machine's cores and then over
    ssh to this machine's sshd under the names README gives the others."""

    def setUp(self):
        exiger("parallel", "/usr/sbin/sshd", "ssh", "ssh-keygen", root=True)
        super().setUp()
        d = self.chemin
        for cle in ("hote", "utilisateur"):
            lancer(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", d(cle)])
        port = port_libre()
        with open(d("sshd_config"), "w") as f:
            # Both names are this one server: it takes their connections at once.
            f.write("\n".join(["Port %d" % port, "ListenAddress 127.0.0.1", "HostKey " + d("hote"),
                               "AuthorizedKeysFile " + d("utilisateur.pub"), "PermitRootLogin prohibit-password",
                               "PasswordAuthentication no", "KbdInteractiveAuthentication no", "UsePAM no",
                               "StrictModes no", "MaxStartups 100:30:200", "PidFile " + d("sshd.pid"), ""]))
        with open(d("ssh_config"), "w") as f:
            f.write("\n".join(["Host node1 node2", "    HostName 127.0.0.1", "    Port %d" % port,
                               "    User root", "    IdentityFile " + d("utilisateur"), "    IdentitiesOnly yes",
                               "    StrictHostKeyChecking no", "    UserKnownHostsFile /dev/null",
                               "    BatchMode yes", "    LogLevel ERROR", ""]))
        os.makedirs("/run/sshd", exist_ok=True)
        lancer(["/usr/sbin/sshd", "-f", d("sshd_config"), "-E", d("sshd.log")])
        self.addCleanup(self.arreter)
        attendre(lambda: os.path.exists(d("sshd.pid")), "sshd")
        self.env = dict(os.environ, PARALLEL_SSH="ssh -F " + d("ssh_config"), PARALLEL_HOME=d("parallel"))
        # README's commands start from the clone, whose run.sh a link stands for.
        os.mkdir(d("clone"))
        os.symlink(os.path.join(SOURCE, "run.sh"), d("clone", "run.sh"))

    def arreter(self):
        try:
            with open(self.chemin("sshd.pid")) as f:
                os.kill(int(f.read()), signal.SIGTERM)
        except (OSError, ValueError):
            pass

    def test_the_recipe_of_readme_makes_the_table_of_one_sweep_here_and_over_ssh(self):
        bloc = commandes(bloc_readme(lambda b: any(l.startswith("parallel < ") for l in b), "GNU parallel"))
        sur_ssh = commandes(bloc_readme(lambda b: any(l.startswith("parallel --sshlogin") for l in b),
                                        "GNU parallel over ssh"))
        self.assertEqual(len(sur_ssh), 1)
        liste = [c for c in bloc if "--list" in c][0]
        fusion = [c for c in bloc if "--merge" in c][0]
        sortie = re.search(r"> (\S+)$", fusion).group(1)
        lancer([os.path.join(SOURCE, "run.sh")] + balayage_de(liste, "--list") + ["--out", self.chemin("seul.csv")],
               cwd=self.chemin("clone"))
        for recette in (bloc, [c if not c.startswith("parallel") else sur_ssh[0] for c in bloc]):
            with self.subTest(recette=recette):
                for commande in recette:
                    lancer(["bash", "-c", "set -o pipefail; " + commande], cwd=self.chemin("clone"), env=self.env)
                self.assertEqual(self.lu("clone", sortie), self.lu("seul.csv"))
                os.remove(self.chemin("clone", sortie))
        with open(self.chemin("sshd.log")) as f:
            self.assertGreater(f.read().count("Accepted publickey"), 1, "the runs went through ssh")


if __name__ == "__main__":
    groupe = sys.argv[-1]
    try:
        if groupe == "Recettes":
            exiger("parallel", "gnuplot")
        elif groupe in ("Slurm", "ParalleleSsh"):
            # What the group needs, before any of its tests runs.
            {"Slurm": lambda: exiger("munged", "slurmctld", "slurmd", "sbatch", root=True),
             "ParalleleSsh": lambda: exiger("parallel", "/usr/sbin/sshd", "ssh-keygen", root=True)}[groupe]()
        elif groupe == "Paquets":
            exiger("dpkg-deb", "dpkg-shlibdeps", "objdump", "man", "desktop-file-validate", "appstreamcli")
    except Impossible as e:
        print("%s skipped: %s" % (groupe, e))
        sys.exit(77)
    unittest.main()
