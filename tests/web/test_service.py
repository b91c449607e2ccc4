#!/usr/bin/env python3
"""./web.sh's server (scripts/servir_web.py) as a browser meets it: every file
the page loads goes gzip-compressed to a client that accepts it, with its
type, and is the very file built once decompressed; as it is to one that
does not; a file without its .gz as it is.

    FOURMILIERE_WEB=build-web python3 test_service.py -v
"""

import gzip
import os
import socket
import subprocess
import sys
import time
import unittest
import urllib.request

WEB = os.environ.get("FOURMILIERE_WEB", "build-web")
SERVEUR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "servir_web.py")

TYPES = {"index.html": "text/html", "page.css": "text/css", "interface.js": "text/javascript",
         "page.js": "text/javascript", "page.wasm": "application/wasm", "pako_deflate.min.js": "text/javascript"}


class Service(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            cls.port = s.getsockname()[1]
        cls.processus = subprocess.Popen([sys.executable, SERVEUR, str(cls.port), WEB], stderr=subprocess.PIPE)
        fin = time.monotonic() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", cls.port), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > fin:
                    raise
                time.sleep(0.05)

    @classmethod
    def tearDownClass(cls):
        cls.processus.terminate()
        cls.processus.wait(timeout=10)
        cls.processus.stderr.close()

    def demander(self, nom, gzip_accepte):
        r = urllib.request.Request("http://127.0.0.1:%d/%s" % (self.port, nom),
                                   headers={"Accept-Encoding": "gzip"} if gzip_accepte else {})
        with urllib.request.urlopen(r, timeout=30) as reponse:
            return reponse.headers, reponse.read()

    def test_the_pages_files_go_compressed_to_who_accepts_it(self):
        for nom, genre in TYPES.items():
            with self.subTest(fichier=nom):
                with open(os.path.join(WEB, nom), "rb") as f:
                    attendu = f.read()
                entetes, corps = self.demander(nom, True)
                self.assertEqual(entetes["Content-Encoding"], "gzip")
                self.assertTrue(entetes["Content-Type"].startswith(genre), entetes["Content-Type"])
                self.assertLess(len(corps), len(attendu))
                self.assertEqual(gzip.decompress(corps), attendu)
                entetes, corps = self.demander(nom, False)
                self.assertIsNone(entetes["Content-Encoding"])
                self.assertEqual(corps, attendu)
        # The folder is its index; a file without its .gz goes as it is.
        entetes, corps = self.demander("", True)
        self.assertEqual(entetes["Content-Encoding"], "gzip")
        entetes, corps = self.demander("fourmiliere.js", True)
        self.assertIsNone(entetes["Content-Encoding"])


if __name__ == "__main__":
    unittest.main()
