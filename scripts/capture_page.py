#!/usr/bin/env python3
"""The pictures of docs/page.md: the page of build-web/ in Debian's Chromium,
headless, at a desktop's size and a phone's, a fixed run ended (200 ants,
seed 7, 1800 cycles, the ants coloured by state), served as ./web.sh serves
it on port 8000 so that the link it shows reads as a reader's would.

    ./web.sh build && python3 scripts/capture_page.py DESKTOP.png PHONE.png
"""

import base64
import os
import socket
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WEB = os.environ.get("FOURMILIERE_WEB", os.path.join(RACINE, "build-web"))
PORT = 8000
# (width, height, display scale, phone)
TAILLES = [(1280, 800, 1, False), (390, 844, 2, True)]


def attendre(condition, quoi, delai=60):
    fin = time.monotonic() + delai
    while not condition():
        if time.monotonic() > fin:
            raise RuntimeError("waited for " + quoi)
        time.sleep(0.05)


def main():
    sorties = sys.argv[1:3]
    serveur = subprocess.Popen([sys.executable, os.path.join(RACINE, "scripts", "servir_web.py"), str(PORT), WEB],
                               stderr=subprocess.DEVNULL)
    profil = tempfile.mkdtemp(prefix="fourmiliere-capture-")
    try:
        attendre(lambda: socket.socket().connect_ex(("127.0.0.1", PORT)) == 0, "the server")
        o = webdriver.ChromeOptions()
        o.binary_location = "/usr/bin/chromium"
        for a in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                  "--hide-scrollbars", "--font-render-hinting=none", "--user-data-dir=" + profil):
            o.add_argument(a)
        if os.geteuid() == 0:
            o.add_argument("--no-sandbox")
        n = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
        try:
            n.execute_cdp_cmd("Emulation.setEmulatedMedia",
                              {"features": [{"name": "prefers-color-scheme", "value": "light"}]})
            for (largeur, hauteur, echelle, telephone), sortie in zip(TAILLES, sorties):
                n.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": largeur, "height": hauteur, "deviceScaleFactor": echelle, "mobile": telephone})
                n.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": telephone})
                n.get("http://127.0.0.1:%d/index.html?seed=7&ants=200&cycles=1800&speed=0" % PORT)
                attendre(lambda: n.execute_script("return !!(window.fourmiliere && fourmiliere.fini)"), "the run")
                n.execute_script("document.getElementById('voir-couleurs').click(); document.activeElement.blur();")
                attendre(lambda: n.execute_script("return document.getElementById('voir-couleurs').checked"),
                         "the colours by state")
                time.sleep(0.5)
                png = n.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
                with open(sortie, "wb") as f:
                    f.write(base64.b64decode(png))
        finally:
            n.quit()
    finally:
        serveur.terminate()
        serveur.wait()


if __name__ == "__main__":
    main()
