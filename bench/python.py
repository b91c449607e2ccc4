#!/usr/bin/env python3
"""The Python module's speed: Colony.run() of 100 000 cycles at 999 ants
against the headless program over the same run, and what a call of
Colony.step() costs beyond its cycle at 25 ants.

    PYTHONPATH=build/python python3 bench/python.py [build/fourmiliere] [cycles]

Prints the median of 3 repetitions of each (program and module in turn), the
module's time against the program's, then the step() overhead: the time a
cycle takes by step() calls less the time it takes inside one run() call,
over the same cycles of the same run.
"""
import statistics
import subprocess
import sys
import time

import fourmiliere

PROGRAMME = sys.argv[1] if len(sys.argv) > 1 else "build/fourmiliere"
CYCLES = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
REPETITIONS = 3


def programme():
    debut = time.perf_counter()
    subprocess.run([PROGRAMME, "--headless", "--ants", "999", "--seed", "1", "--cycles", str(CYCLES),
                    "--dump", "/dev/null"], check=True)
    return time.perf_counter() - debut


def module():
    debut = time.perf_counter()
    c = fourmiliere.Colony(999, 1)
    c.run(until_cycle=CYCLES)
    return time.perf_counter() - debut


temps_p, temps_m = [], []
for _ in range(REPETITIONS):
    temps_p.append(programme())
    temps_m.append(module())
p, m = statistics.median(temps_p), statistics.median(temps_m)
print(f"999 ants, {CYCLES} cycles: program {p:.3f} s, Colony.run() {m:.3f} s, "
      f"module/program {100 * (m / p - 1):+.1f} %")

# step(): the same 200 000 cycles of a colony of 25 ants, from the same
# state, once by step() calls and once in one run() call.
PAS = 200_000
base = fourmiliere.Colony(25, 1)
base.run(until_cycle=2000)  # the ants out of the nest
etat = base.save()
par_pas, d_un_coup = [], []
for _ in range(REPETITIONS):
    base.restore(etat)
    pas = base.step
    debut = time.perf_counter()
    for _ in range(PAS):
        pas()
    par_pas.append(time.perf_counter() - debut)
    base.restore(etat)
    debut = time.perf_counter()
    base.run(until_cycle=2000 + PAS)
    d_un_coup.append(time.perf_counter() - debut)
a, b = statistics.median(par_pas), statistics.median(d_un_coup)
print(f"25 ants: a cycle by step() {1e6 * a / PAS:.3f} us, within run() {1e6 * b / PAS:.3f} us, "
      f"step() overhead {1e6 * (a - b) / PAS:.3f} us a call")
