#!/usr/bin/env python3
"""The documentation as a reader meets it: README short enough to be read,
every relative link of README, HACKING and docs/*.md to a file that exists
and, with a #fragment, to a heading of that file; and the commands and sizes
the pages give of the pictures in docs/ (scripts/docs.sh --check).

    test_docs.py -v            (FOURMILIERE_SOURCE is the clone)
"""

import glob
import os
import re
import subprocess
import unittest

SOURCE = os.environ.get("FOURMILIERE_SOURCE",
                        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def pages():
    """The Markdown pages a reader goes through."""
    noms = ["README.md", "HACKING.md", "bench/README.md"] + sorted(
        os.path.relpath(p, SOURCE) for p in glob.glob(os.path.join(SOURCE, "docs", "*.md")))
    return [n for n in noms if os.path.exists(os.path.join(SOURCE, n))]


def sans_code(texte):
    """The text without its code: fenced and indented blocks, code spans."""
    texte = re.sub(r"(?ms)^```.*?^```[^\n]*$", "", texte)
    lignes, bloc, avant = [], False, ""
    for ligne in texte.split("\n"):
        bloc = ligne.startswith("    ") and (bloc or avant.strip() == "")
        lignes.append("" if bloc else ligne)
        avant = ligne
    return re.sub(r"`[^`\n]*`", "", "\n".join(lignes))


def ancre(titre):
    """A heading's anchor as GitHub and most renderers make it."""
    titre = re.sub(r"`", "", titre.strip()).lower()
    titre = re.sub(r"[^\w\- ]", "", titre)
    return titre.replace(" ", "-")


def ancres(chemin):
    with open(chemin, encoding="utf-8") as f:
        texte = f.read()
    vues, resultat = {}, set()
    for titre in re.findall(r"(?m)^#{1,6} +(.*?) *#*$", re.sub(r"(?ms)^```.*?^```", "", texte)):
        a = ancre(titre)
        n = vues.get(a, 0)
        vues[a] = n + 1
        resultat.add(a if n == 0 else "%s-%d" % (a, n))
    return resultat


def liens(chemin):
    """The relative links and pictures of a page: (target, fragment)."""
    with open(chemin, encoding="utf-8") as f:
        texte = sans_code(f.read())
    for cible in re.findall(r"\]\(([^)\s]+)(?: \"[^\"]*\")?\)", texte):
        if re.match(r"[a-z]+:", cible):
            continue
        fichier, _, fragment = cible.partition("#")
        yield cible, fichier, fragment


class Pages(unittest.TestCase):

    def test_readme_is_short_enough_to_be_read(self):
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
            lignes = f.read().split("\n")
        self.assertLessEqual(len(lignes), 300)

    def test_every_relative_link_reaches_a_file_and_its_heading(self):
        nombre = 0
        for page in pages():
            chemin = os.path.join(SOURCE, page)
            for cible, fichier, fragment in liens(chemin):
                with self.subTest(page=page, lien=cible):
                    vise = os.path.normpath(os.path.join(os.path.dirname(chemin), fichier)) if fichier else chemin
                    self.assertTrue(os.path.exists(vise), "no such file")
                    # Never out of the clone: the installed documentation holds only what is in it.
                    self.assertTrue(vise.startswith(SOURCE + os.sep), "outside the clone")
                    if fragment:
                        self.assertTrue(vise.endswith(".md"), "a fragment of a file that is no page")
                        self.assertIn(fragment, ancres(vise))
                    nombre += 1
        self.assertGreater(nombre, 0)

    def test_the_anchors_are_made_as_renderers_make_them(self):
        for titre, attendu in (("Going back: the timeline", "going-back-the-timeline"),
                               ("Building, testing, installing", "building-testing-installing"),
                               ("The `--set` option", "the---set-option"),
                               ("What the figures mean for the colony", "what-the-figures-mean-for-the-colony")):
            with self.subTest(titre=titre):
                self.assertEqual(ancre(titre), attendu)

    def test_the_pages_give_the_pictures_as_they_are_made(self):
        r = subprocess.run([os.path.join(SOURCE, "scripts", "docs.sh"), "--check"],
                           capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)


if __name__ == "__main__":
    unittest.main()
