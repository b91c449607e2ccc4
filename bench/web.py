#!/usr/bin/env python3
"""Throughput of the WebAssembly builds against the native program, unpaced:
the same headless runs under Node (the start of the process left out), and
the page in Debian's Chromium (the run given by the address, at speed 0, from
the program's start to the run's end, pictures included), the best of the
repetitions (on a shared machine, the one least slowed by other work); then the time
the page takes to be ready to run, from a local server, and the sizes of what
it loads.

    ./web.sh build && python3 bench/web.py [repetitions]
"""

import functools
import http.server
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXE = os.environ.get("FOURMILIERE_EXE", os.path.join(RACINE, "build", "fourmiliere"))
WEB = os.environ.get("FOURMILIERE_WEB", os.path.join(RACINE, "build-web"))
COURSES = [(25, 200000), (250, 20000), (999, 10000)]  # ants, cycles; seed 1234


def temps_processus(commande, fourmis):
    debut = time.perf_counter()
    subprocess.run(commande, input=b"%d\n" % fourmis, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - debut


def duree_course(commande, fourmis, cycles, repetitions):
    """The time of `cycles` cycles without the process's start: the best run
    of twice as many cycles less the best run of `cycles`."""
    def course(n):
        return min(temps_processus(commande + ["--headless", "--seed", "1234", "--cycles", str(n)], fourmis)
                   for _ in range(repetitions))
    return course(2 * cycles) - course(cycles)


def navigateur():
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    for a in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--user-data-dir=" + tempfile.mkdtemp()):
        o.add_argument(a)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)


def page(n, requete):
    """The page's times (ready, ended) in seconds from the start of its loading."""
    n.get("about:blank")
    n.get(requete)
    fin = time.monotonic() + 600
    while not n.execute_script("return !!(window.fourmiliere && window.fourmiliere.fini)"):
        if time.monotonic() > fin:
            raise RuntimeError("the page did not end")
        time.sleep(0.05)
    t = n.execute_script("return window.fourmiliere.temps")
    return t["pret"] / 1000, t["fin"] / 1000


def main():
    repetitions = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    serveur = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(type("S", (http.server.SimpleHTTPRequestHandler,),
                                                 {"log_message": lambda *a: None}), directory=WEB))
    threading.Thread(target=serveur.serve_forever, daemon=True).start()
    adresse = "http://127.0.0.1:%d/index.html" % serveur.server_address[1]
    n = navigateur()
    try:
        print("| ants | cycles | native cycles/s | Node cycles/s | Node / native | Chromium cycles/s | Chromium / native |")
        print("|---:|---:|---:|---:|---:|---:|---:|")
        for fourmis, cycles in COURSES:
            natif = duree_course([EXE], fourmis, cycles, repetitions)
            node = duree_course(["node", os.path.join(WEB, "fourmiliere.js")], fourmis, cycles, repetitions)
            navigue = []
            for _ in range(repetitions):
                pret, fin = page(n, "%s?seed=1234&ants=%d&cycles=%d&speed=0" % (adresse, fourmis, cycles))
                navigue.append(fin - pret)
            chromium = min(navigue)
            print("| %d | %d | %.0f | %.0f | %.0f %% | %.0f | %.0f %% |" % (
                fourmis, cycles, cycles / natif, cycles / node, 100 * natif / node, cycles / chromium,
                100 * natif / chromium))
        prets = [page(n, adresse + "?seed=1&ants=1&cycles=1&speed=0")[0] for _ in range(max(5, repetitions))]
        print("\nPage ready to run (loaded, compiled, started), median of %d: %.0f ms" % (
            len(prets), 1000 * statistics.median(prets)))
        for f in ("index.html", "interface.js", "page.js", "page.wasm", "fourmiliere.js", "fourmiliere.wasm"):
            print("%s: %d bytes" % (f, os.path.getsize(os.path.join(WEB, f))))
    finally:
        n.quit()
        serveur.shutdown()


if __name__ == "__main__":
    main()
