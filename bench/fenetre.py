#!/usr/bin/env python3
"""The share of one core the window takes at its default pace.

    python3 bench/fenetre.py                   build/fourmiliere, 25 and 999 ants
    python3 bench/fenetre.py EXE [ANTS ...]

For each number of ants and each way of showing the run: a virtual display
of its own (Xvfb 1280 x 1024, 24-bit), the program at scale 2, seed 7, the
number typed, the keys of that way pressed, then three spans of 5 s once the
run is 4 s in, each the processor time of the whole process (from
/proc/PID/stat) over the time elapsed.
"""
import os
import subprocess
import sys
import time

RACINE = os.path.dirname(os.path.abspath(__file__)) + "/.."
sys.path.insert(0, os.path.join(RACINE, "tests", "fenetre"))

from ecran_x import EcranX  # noqa: E402

# What is shown, and the keys that show it once the run has started.
FACONS = [
    ("status line off (F4)", ["F4"]),
    ("status line on (the default)", []),
    ("the model panel (F10)", ["F10"]),
    ("lines to the destinations (Ctrl+D)", ["ctrl+d"]),
    ("heat map (Ctrl+H)", ["ctrl+h"]),
    ("tracks (Ctrl+T)", ["ctrl+t"]),
    ("all three", ["ctrl+d", "ctrl+h", "ctrl+t"]),
]


def temps(pid):
    with open("/proc/%d/stat" % pid) as f:
        champs = f.read().rsplit(")", 1)[1].split()
    return (int(champs[11]) + int(champs[12])) / os.sysconf("SC_CLK_TCK")


def mesurer(exe, fourmis, touches):
    x = EcranX()
    try:
        programme = subprocess.Popen([exe, "--seed", "7", "--scale", "2"], env=x.env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        try:
            w = x.fenetre()
            x.taper(w, str(fourmis))
            x.touches("Return")
            time.sleep(2)
            for t in touches:
                x.touches(t)
            time.sleep(2)
            parts = []
            for _ in range(3):
                a, t0 = temps(programme.pid), time.monotonic()
                time.sleep(5)
                parts.append(100 * (temps(programme.pid) - a) / (time.monotonic() - t0))
            return parts
        finally:
            programme.kill()
            programme.wait()
    finally:
        x.fermer()


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(RACINE, "build", "fourmiliere")
    tailles = [int(a) for a in sys.argv[2:]] or [25, 999]
    print("share of a core at 200 cycles a second, scale 2, three spans of 5 s")
    for n in tailles:
        for nom, touches in FACONS:
            parts = mesurer(exe, n, touches)
            print("%4d ants, %-36s %s" % (n, nom + ":", "  ".join("%.1f %%" % p for p in parts)))


if __name__ == "__main__":
    main()
