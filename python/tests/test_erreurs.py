"""Bad arguments raise ValueError with the program's own line, and no call,
whatever its arguments, ends the interpreter."""
import os
import signal
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import fourmiliere
from conftest import PROGRAMME, RACINE

# Colony's arguments, and the command line the program refuses the same way.
REFUS = [
    (dict(ants=0, seed=1), ["--ants", "0", "--seed", "1"]),
    (dict(ants=1000, seed=1), ["--ants", "1000", "--seed", "1"]),
    (dict(ants="x", seed=1), ["--ants", "x", "--seed", "1"]),
    (dict(ants=5, seed=70000), ["--ants", "5", "--seed", "70000"]),
    (dict(ants=5, seed=1, set={"rest": -1}), ["--ants", "5", "--seed", "1", "--set", "rest=-1"]),
    (dict(ants=5, seed=1, set={"nope": 1}), ["--ants", "5", "--seed", "1", "--set", "nope=1"]),
    (dict(ants=5, seed=1, set={"exchange": 3}), ["--ants", "5", "--seed", "1", "--set", "exchange=3"]),
    (dict(ants=5, seed=1, keys="3:1"), ["--ants", "5", "--seed", "1", "--keys", "3:1"]),
    (dict(ants=5, seed=1, keys="3:1:a,2:1:b"), ["--ants", "5", "--seed", "1", "--keys", "3:1:a,2:1:b"]),
    (dict(ants=5, seed=1, world="/nonexistent.png"), ["--ants", "5", "--seed", "1", "--world", "/nonexistent.png"]),
    (dict(ants=5, seed=1, world=RACINE / "README.md"), ["--ants", "5", "--seed", "1", "--world", str(RACINE / "README.md")]),
    (dict(ants=5, seed=1, stats_every=0), ["--ants", "5", "--seed", "1", "--stats-every", "0"]),
]


@pytest.mark.parametrize("colonie, ligne", REFUS, ids=lambda v: str(v)[:40])
def test_refus_dans_les_mots_du_programme(colonie, ligne):
    r = subprocess.run([PROGRAMME, "--headless", "--cycles", "5", *ligne], capture_output=True, text=True)
    assert r.returncode == 2
    message = r.stderr.splitlines()[0].removeprefix("fourmiliere: ")
    with pytest.raises(ValueError) as e:
        fourmiliere.Colony(**colonie)
    assert str(e.value) == message


def test_refus_des_methodes():
    c = fourmiliere.Colony(5, 1)
    for appel, motif in [
        (lambda: c.run(until="food=200"), "food"),
        (lambda: c.run(until="sometime"), "until"),
        (lambda: c.keys("1:1"), "keys"),
        (lambda: c.png(zoom=9), "zoom"),
        (lambda: c.restore("not a state"), "state"),
        (lambda: fourmiliere.Colony(5, 1, world=np.full((480, 640), 15, np.uint8)), "ants' own"),
        (lambda: fourmiliere.Colony(5, 1, world=np.zeros((10, 10), np.uint8)), "480 rows"),
        (lambda: fourmiliere.Colony.from_replay("fourmiliere-replay 1\nseed 1\n"), ""),
        (lambda: fourmiliere.experiment(ants=[0], seeds=[1], cycles=5), "ants"),
        (lambda: fourmiliere.experiment(ants=[5], seeds=[1], cycles=5, set={"rest": [1, 99999]}), "rest"),
        (lambda: fourmiliere.summary("not,a\ntable"), ""),
        (lambda: fourmiliere.compare("not,a\ntable", by="exchange"), ""),
        (lambda: fourmiliere.compare("not,a\ntable", by=3), "by"),
    ]:
        with pytest.raises(ValueError, match=motif):
            appel()
    # The colony refused nothing of its own run.
    assert c.step(3) == 3


def test_ecriture_par_le_chemin_sur(tmp_path):
    c = fourmiliere.Colony(5, 1)
    cible = tmp_path / "a.png"
    c.png(path=cible)
    assert cible.read_bytes() == c.png()
    with pytest.raises(RuntimeError):
        c.png(path=tmp_path / "missing" / "a.png")
    assert sorted(os.listdir(tmp_path)) == ["a.png"]


# Random calls with random arguments, in a process of their own so that a
# crash shows as one: every call returns or raises a Python exception.
ALEATOIRE = textwrap.dedent("""
    import random, sys
    import numpy as np
    import fourmiliere
    alea = random.Random(int(sys.argv[1]))
    # No count of cycles so large that the calls would take hours.
    valeurs = [0, 1, -1, 2, 5, 999, 1000, 2**15, 2**63, -2**63, 2**70, 1.5, float("nan"), "", "x",
               "1:1:a", "0:0:a", "food=10", "idle=0", None, True, [], {}, {"rest": 5}, {"rest": "x"},
               b"\\xff", "\\x00", np.zeros((480, 640), np.uint8), np.zeros(3), object()]
    def v():
        return alea.choice(valeurs)
    colonies = []
    etats = []
    appels = [
        lambda: colonies.append(fourmiliere.Colony(v(), v(), set=v(), keys=v())),
        lambda: colonies.append(fourmiliere.Colony(alea.randint(1, 50), alea.randint(0, 9))),
        lambda: colonies.append(fourmiliere.Colony(3, 1, world=v())),
        lambda: colonies and alea.choice(colonies).step(v()),
        lambda: colonies and alea.choice(colonies).step(alea.randint(0, 40)),
        lambda: colonies and alea.choice(colonies).run(until_cycle=v(), until=v()),
        lambda: colonies and alea.choice(colonies).run(until_cycle=alea.randint(0, 300)),
        lambda: colonies and alea.choice(colonies).keys(v()),
        lambda: colonies and alea.choice(colonies).set(alea.choice(["rest", "exchange", "x", v()]), v()),
        lambda: colonies and alea.choice(colonies).paint(v(), v(), v(), v(), v()),
        lambda: colonies and alea.choice(colonies).paint(alea.randint(-50, 700), alea.randint(-50, 500),
                                                          alea.randint(0, 300), alea.randint(0, 300),
                                                          alea.randint(0, 14)),
        lambda: colonies and alea.choice(colonies).png(zoom=v()),
        lambda: colonies and etats.append(alea.choice(colonies).save()),
        lambda: colonies and etats and alea.choice(colonies).restore(alea.choice(etats)),
        lambda: colonies and colonies.append(alea.choice(colonies).copy()),
        lambda: colonies and fourmiliere.Colony.from_replay(alea.choice(colonies).replay()),
        lambda: fourmiliere.Colony.from_replay(v()),
        lambda: colonies and (alea.choice(colonies).ants, alea.choice(colonies).figures,
                              alea.choice(colonies).raster, alea.choice(colonies).dump()),
        lambda: colonies and colonies.pop(alea.randrange(len(colonies))),
        lambda: fourmiliere.summary(v()),
    ]
    for _ in range(int(sys.argv[2])):
        try:
            alea.choice(appels)()
        except (ValueError, TypeError, RuntimeError, OverflowError):
            pass
    # What is left still runs, each as itself.
    for c in colonies:
        c.step(2)
    print("ok")
""")


@pytest.mark.parametrize("graine", range(4))
def test_appels_au_hasard(graine, tmp_path):
    r = subprocess.run([sys.executable, "-c", ALEATOIRE, str(graine), "400"], capture_output=True, text=True,
                       timeout=300, cwd=tmp_path)
    assert r.returncode == 0 and r.stdout.strip() == "ok", r.stderr[-3000:]


INTERRUPTION = textwrap.dedent("""
    import sys
    import fourmiliere
    c = fourmiliere.Colony(50, 3)
    try:
        print("running", flush=True)
        c.run()          # no end but the stop key: only Ctrl-C ends it
    except KeyboardInterrupt:
        pass
    n = c.cycle
    assert c.ended is None
    # Stopped between two cycles: it goes on as the run of the same cycles.
    c.step(10)
    d = fourmiliere.Colony(50, 3)
    d.step(n + 10)
    assert c.dump() == d.dump() and c.png() == d.png()
    print("ok")
""")


def test_ctrl_c_arrete_un_run_entre_deux_cycles():
    p = subprocess.Popen([sys.executable, "-c", INTERRUPTION], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True)
    assert p.stdout.readline().strip() == "running"
    p.send_signal(signal.SIGINT)
    sortie, erreurs = p.communicate(timeout=120)
    assert p.returncode == 0 and sortie.strip() == "ok", erreurs[-3000:]


PROCESSUS = textwrap.dedent("""
    import sys
    import fourmiliere
    df = fourmiliere.experiment(ants=[10, 20], seeds="1-3", cycles=200, jobs=2)
    c = fourmiliere.Colony(30, 2)
    c.step(300)
    sys.stdout.write(df.attrs["fourmiliere_table"] + c.dump())
""")


def test_plusieurs_processus_a_la_fois(tmp_path):
    """Processes using the module at once share nothing: each gets what
    one alone gets."""
    lances = [subprocess.Popen([sys.executable, "-c", PROCESSUS], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True, cwd=tmp_path) for _ in range(4)]
    sorties = [p.communicate(timeout=120) for p in lances]
    assert all(p.returncode == 0 for p in lances), [e for _, e in sorties]
    assert len({s for s, _ in sorties}) == 1
    assert sorted(os.listdir(tmp_path)) == []
