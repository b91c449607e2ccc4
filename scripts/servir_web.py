#!/usr/bin/env python3
"""Serves build-web/ on this machine for ./web.sh: each file that has a
precompressed NAME.gz beside it goes compressed (Content-Encoding: gzip) to
a browser that accepts it, with its own type; the others as they are.

    python3 scripts/servir_web.py PORT FOLDER
"""

import functools
import http.server
import os
import sys


class Servir(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".css": "text/css"}

    def send_head(self):
        chemin = self.translate_path(self.path)
        if os.path.isdir(chemin):
            chemin = os.path.join(chemin, "index.html")
        accepte = "gzip" in self.headers.get("Accept-Encoding", "")
        if accepte and os.path.isfile(chemin) and os.path.isfile(chemin + ".gz"):
            f = open(chemin + ".gz", "rb")
            try:
                taille = os.fstat(f.fileno()).st_size
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(chemin))
                self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(taille))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return f
            except Exception:
                f.close()
                raise
        return super().send_head()


def main():
    port, dossier = int(sys.argv[1]), sys.argv[2]
    serveur = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Servir, directory=dossier))
    print("The colony at http://127.0.0.1:%d/ (Ctrl-C ends)" % port, file=sys.stderr)
    try:
        serveur.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
