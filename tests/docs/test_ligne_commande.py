#!/usr/bin/env python3
"""The manual page and the bash completion of the build tree, as the build
wrote them from the program's declaration of its command line: every option
of every help, the subcommands and the parameters are in them.

    test_ligne_commande.py -v     (FOURMILIERE_EXE the program,
                                   FOURMILIERE_CONSTRUCTION its build tree)
"""

import os
import re
import shutil
import subprocess
import unittest

from ligne_commande import verifier_completion, verifier_texte_manuel

EXE = os.environ["FOURMILIERE_EXE"]
INSTALLATION = os.path.join(os.environ["FOURMILIERE_CONSTRUCTION"], "installation")


class LigneCommande(unittest.TestCase):

    def test_the_completion_completes_options_subcommands_and_parameters(self):
        verifier_completion(self, os.path.join(INSTALLATION, "fourmiliere"), EXE)

    @unittest.skipUnless(shutil.which("man"), "man is not installed (./test.sh --install installs it)")
    def test_man_renders_every_option_subcommand_and_parameter(self):
        r = subprocess.run(["man", "--warnings", "-l", os.path.join(INSTALLATION, "fourmiliere.1.gz")],
                           capture_output=True, text=True, env=dict(os.environ, MANWIDTH="200"), timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, "", "groff's warnings")
        verifier_texte_manuel(self, re.sub(r".\x08", "", r.stdout), EXE)


if __name__ == "__main__":
    unittest.main()
