#!/usr/bin/env python3
"""The WebAssembly builds against the native program, and what the page
costs.

Throughput, unpaced: the same headless runs under Node (the start of the
process left out), and the page in Debian's Chromium (the run given by the
address, at speed 0, from the program's start to the run's end, pictures
included), the best of the repetitions (on a shared machine, the one least
slowed by other work); then the time the page takes to be ready to run, from
a local server, and the sizes of what it loads.

The page's share of a core: the processor time of all of Chromium's
processes (from /proc) over three spans of 5 s, a run of 25 ants and one of
999 at the default pace in a 1280 x 720 page, the same run hidden behind
another tab, and an empty page for what the browser costs alone.

The time a replay file takes to start on the page, from its opening to its
first cycle, for files of 100 000 and 300 000 keys.

The page's WebAssembly memory over a run of 25 ants unpaced, every 30 s for
five minutes (the figures kept for the panel are thinned within a bound,
those of the download go to the page's side as the run goes, the timeline's
checkpoints are bounded): it must level off, far under 64 MB.

    ./web.sh build && python3 bench/web.py [repetitions] [--page-only] [--span SECONDS] [--memory SECONDS]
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
import zlib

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
    service = Service("/usr/bin/chromedriver")
    n = webdriver.Chrome(service=service, options=o)
    n.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False})
    return n, service.process.pid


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


def descendants(pid):
    """The processes started by `pid`, and theirs."""
    enfants = {}
    for p in os.listdir("/proc"):
        if p.isdigit():
            try:
                with open("/proc/%s/stat" % p) as f:
                    enfants.setdefault(int(f.read().rsplit(")", 1)[1].split()[1]), []).append(int(p))
            except OSError:
                pass
    tous, file = [], [pid]
    while file:
        for e in enfants.get(file.pop(), []):
            tous.append(e)
            file.append(e)
    return tous


def temps_processeur(pids):
    total = 0.0
    for p in pids:
        try:
            with open("/proc/%d/stat" % p) as f:
                champs = f.read().rsplit(")", 1)[1].split()
            total += (int(champs[11]) + int(champs[12])) / os.sysconf("SC_CLK_TCK")
        except OSError:
            pass
    return total


DUREE = 5.0


def parts(pid_pilote, spans=3, duree=None):
    """The browser's share of a core over `spans` spans of `duree` seconds."""
    duree = duree or DUREE
    pids = descendants(pid_pilote)
    mesures = []
    for _ in range(spans):
        a, t0 = temps_processeur(pids), time.monotonic()
        time.sleep(duree)
        mesures.append(100 * (temps_processeur(pids) - a) / (time.monotonic() - t0))
    return mesures


def couts(n, pid, adresse):
    print("\nThe page's share of a core at 200 cycles a second (1280 x 720, Chromium's processes, "
          "three spans of %g s):" % DUREE)
    n.get("about:blank")
    time.sleep(2)
    print("  empty page:          %s" % "  ".join("%.1f %%" % p for p in parts(pid)))
    for fourmis in (25, 999):
        n.get("%s?seed=7&ants=%d" % (adresse, fourmis))
        time.sleep(4)
        print("  %3d ants:            %s" % (fourmis, "  ".join("%.1f %%" % p for p in parts(pid))))
    premier = n.current_window_handle
    n.switch_to.new_window("tab")
    n.get("about:blank")
    time.sleep(2)
    print("  999 ants, hidden:    %s" % "  ".join("%.1f %%" % p for p in parts(pid)))
    n.close()
    n.switch_to.window(premier)


def memoire(n, adresse, secondes):
    """The WebAssembly memory of an unpaced run of 25 ants, every 30 s."""
    print("\nWebAssembly memory, 25 ants unpaced (seed 7):")
    n.get(adresse + "?seed=7&ants=25&speed=0")
    debut = time.monotonic()
    while True:
        t = time.monotonic() - debut
        octets, etat = n.execute_script("return [Module.HEAPU8.buffer.byteLength, fourmiliere.texteEtat]")
        print("  %4.0f s: %5.1f MB  (%s)" % (t, octets / 1e6, etat))
        if t >= secondes:
            break
        time.sleep(min(30, secondes - t))


def chargement_rejeu(n, adresse, touches):
    """Seconds from the opening of a replay file of `touches` keys on the page to its first cycle."""
    texte = "fourmiliere-replay 1\nseed 5\nants 10\n" + "".join(
        "key %d:1:x\n" % c for c in range(1, touches + 1)) + "end cycles %d\n" % touches
    chemin = os.path.join(tempfile.mkdtemp(), "rejeu.txt")
    with open(chemin, "w") as f:
        f.write(texte + "check %08x\n" % zlib.crc32(texte.encode()))
    n.get(adresse + "?seed=1&ants=1&cycles=1&speed=0")
    while not n.execute_script("return !!(window.fourmiliere && window.fourmiliere.fini)"):
        time.sleep(0.05)
    n.execute_script("window.ouvert = null; document.getElementById('fichier-rejeu').addEventListener("
                     "'change', () => { window.ouvert = performance.now(); });")
    n.find_element("id", "fichier-rejeu").send_keys(chemin)
    fin = time.monotonic() + 600
    while not n.execute_script("return window.fourmiliere.phase === 'course'"):
        if time.monotonic() > fin:
            raise RuntimeError("the replay did not start")
        time.sleep(0.01)
    return (n.execute_script("return performance.now()") - n.execute_script("return window.ouvert")) / 1000


def main():
    global DUREE
    args = sys.argv[1:]
    page_seule = "--page-only" in args
    secondes_memoire = 300.0
    if "--span" in args:
        DUREE = float(args[args.index("--span") + 1])
    if "--memory" in args:
        secondes_memoire = float(args[args.index("--memory") + 1])
    nombres = [a for a in args if a.isdigit()]
    repetitions = int(nombres[0]) if nombres and args.index(nombres[0]) == 0 else 3
    serveur = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(type("S", (http.server.SimpleHTTPRequestHandler,),
                                                 {"log_message": lambda *a: None}), directory=WEB))
    threading.Thread(target=serveur.serve_forever, daemon=True).start()
    adresse = "http://127.0.0.1:%d/index.html" % serveur.server_address[1]
    n, pid = navigateur()
    try:
        if page_seule:
            couts(n, pid, adresse)
            memoire(n, adresse, secondes_memoire)
            return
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
        for f in ("index.html", "interface.js", "page.js", "page.wasm", "pako_deflate.min.js", "fourmiliere.js",
                  "fourmiliere.wasm"):
            print("%s: %d bytes" % (f, os.path.getsize(os.path.join(WEB, f))))
        couts(n, pid, adresse)
        memoire(n, adresse, secondes_memoire)
        print("\nA replay file opened on the page, to its first cycle (best of %d):" % repetitions)
        for touches in (100000, 300000):
            t = min(chargement_rejeu(n, adresse, touches) for _ in range(repetitions))
            print("  %d keys: %.2f s" % (touches, t))
    finally:
        n.quit()
        serveur.shutdown()


if __name__ == "__main__":
    main()
