#!/usr/bin/env python3
"""How far from the nest are the ants that remember food, cycle by cycle,
with the exchange of memories on and off?

The command line gives how many ants remember (the `remembering` column of
--stats), never where they are. Here every 10 cycles of a run of 200 ants
(seeds 1 to 4, the same for both settings), the mean distance from the nest
centre of the ants whose memory is above its start value, printed as CSV
and drawn by gnuplot:

    PYTHONPATH=build/python python3 examples/distance_memoire.py [FIGURE.png]

(by default docs/distance_memoire.png, the figure of docs/python.md).
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

import fourmiliere

XF, YF = 320, 225  # the nest centre
FOURMIS, CYCLES, TOUS = 200, 3000, 10
GRAINES = [1, 2, 3, 4]
REMEMBERING = fourmiliere.STATES.index("remembering")


def distances(echange):
    """The mean distance of the remembering ants at each 10th cycle, over
    the seeds (cycles where none remembers are left out of the mean)."""
    sommes = np.zeros(CYCLES // TOUS + 1)
    nombres = np.zeros(CYCLES // TOUS + 1)
    for graine in GRAINES:
        c = fourmiliere.Colony(FOURMIS, graine, set={"exchange": echange})
        for k in range(CYCLES // TOUS + 1):
            a = c.ants
            m = a[a["state"] == REMEMBERING]
            if len(m):
                sommes[k] += np.hypot(m["x"].astype(float) - XF, m["y"].astype(float) - YF).mean()
                nombres[k] += 1
            c.step(TOUS)
    with np.errstate(invalid="ignore"):
        return sommes / nombres


def main():
    figure = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "docs",
                                                                "distance_memoire.png")
    on, off = distances("on"), distances("off")
    lignes = ["cycle,exchange_on,exchange_off"]
    for k in range(len(on)):
        f = lambda v: "" if np.isnan(v) else f"{v:.2f}"
        lignes.append(f"{k * TOUS},{f(on[k])},{f(off[k])}")
    sys.stdout.write("\n".join(lignes) + "\n")
    with tempfile.TemporaryDirectory() as dossier:
        donnees = os.path.join(dossier, "d.csv")
        with open(donnees, "w") as d:
            d.write("\n".join(l.replace(",,", ",NaN,").rstrip(",") for l in lignes[1:]) + "\n")
        script = f"""
set terminal pngcairo size 900,500 font 'sans,10'
set output '{figure}'
set datafile separator ','
set datafile missing 'NaN'
set title 'Remembering ants: mean distance from the nest ({FOURMIS} ants, seeds {GRAINES[0]}-{GRAINES[-1]})'
set xlabel 'cycle'
set ylabel 'pixels from the nest centre'
set key top right
plot '{donnees}' using 1:2 with lines lw 2 title 'exchange on', \\
     '' using 1:3 with lines lw 2 title 'exchange off'
"""
        subprocess.run(["gnuplot"], input=script, text=True, check=True, timeout=60)


if __name__ == "__main__":
    main()
