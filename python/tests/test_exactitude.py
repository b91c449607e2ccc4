"""A colony stepped from Python against the program's own run of the same
seed, ants, parameters, world and keys: the dump, the picture and the
statistics byte for byte, stepped in uneven slices, several colonies in
turn, put back at a saved state, copied, and through its replay file."""
import random

import pytest

import fourmiliere
from conftest import PROGRAMME, RACINE

MONDE = RACINE / "worlds" / "patches.png"

# ants, seed, parameters, world, keys, last cycle
CAS = [
    (1, 3, {}, None, None, 400),
    (25, 7, {}, None, None, 900),
    (200, 11, {"exchange": "off", "rest": 10}, None, None, 600),
    (999, 1, {}, None, None, 150),
    (60, 42, {"pull_balance": 500, "crumbs": 300}, MONDE, None, 700),
    (40, 5, {}, None, "3:2:x,250:7:q", 500),
    (30, 9, {}, None, "20:4:F", 500),           # the stop key ends it at cycle 20
    # step mode: each wait takes the next key, until the script runs out there
    (12, 2, {"dest_max": 400}, None, "5:1:a,5:3:b,5:9:c,6:1:d", 300),
]


def arguments(ants, seed, reglages, monde, touches, cycles):
    a = ["--ants", ants, "--seed", seed, "--cycles", cycles, "--stats-every", 10]
    for n, v in reglages.items():
        a += ["--set", f"{n}={v}"]
    if monde:
        a += ["--world", monde]
    if touches:
        a += ["--keys", touches]
    return a


def colonie(ants, seed, reglages, monde, touches):
    return fourmiliere.Colony(ants, seed, set=reglages, world=monde, keys=touches, stats_every=10)


def sorties(c):
    return {"dump": c.dump().encode(), "snapshot": c.png(), "stats": c.stats().encode()}


def par_tranches(c, cycles, graine):
    """Stepped in slices of uneven sizes: the run does not depend on them."""
    alea = random.Random(graine)
    while c.cycle < cycles and c.ended is None:
        c.step(min(alea.choice([1, 2, 7, 64, 300]), cycles - c.cycle))


@pytest.mark.parametrize("cas", CAS, ids=lambda cas: f"{cas[0]}ants-seed{cas[1]}")
def test_pas_a_pas_comme_le_programme(cas, programme):
    *modele, cycles = cas
    c = colonie(*modele)
    par_tranches(c, cycles, cas[1])
    # A script that runs out at a step-mode wait ends the run there, outputs kept.
    attendu = programme(*arguments(*cas), statut=1 if c.ended == "script" else 0)
    assert c.ended == ("script" if "a" in (cas[4] or "") else "stop" if "F" in (cas[4] or "") else None)
    assert sorties(c) == attendu
    # The figures of now are the file's last row.
    lignes = attendu["stats"].decode().splitlines()
    # Named as the file's header names them (a drawn world's patches included).
    assert [str(c.figures[n]) for n in lignes[0].split(",")] == lignes[-1].split(",")


def test_run_et_ses_conditions_d_arret(programme):
    for condition in ["food=95", "idle=40"]:
        attendu = programme("--ants", 80, "--seed", 4, "--cycles", 5000, "--until", condition)
        c = fourmiliere.Colony(80, 4)
        arret = c.run(until_cycle=5000, until=condition)
        assert arret == condition.split("=")[0]
        assert sorties(c)["dump"] == attendu["dump"] and c.png() == attendu["snapshot"]
    c = fourmiliere.Colony(5, 1, keys="30:1:f")
    assert c.run(until_cycle=100) == "stop" and c.cycle == 30 and c.ended == "stop"
    assert c.step(10) == 0 and c.cycle == 30


def test_colonies_menees_tour_a_tour(programme):
    """Three colonies stepped in turn, each as if it were alone; a fourth
    made and dropped between their steps."""
    choisis = [CAS[1], CAS[2], CAS[4]]
    colonies = [colonie(*cas[:-1]) for cas in choisis]
    alea = random.Random(5)
    while any(c.cycle < cas[-1] for c, cas in zip(colonies, choisis)):
        i = alea.randrange(len(colonies))
        c, cas = colonies[i], choisis[i]
        c.step(min(alea.choice([1, 5, 50]), max(cas[-1] - c.cycle, 0)))
        if alea.random() < 0.05:
            fourmiliere.Colony(3, 1).step(2)
        if alea.random() < 0.2:
            colonies[alea.randrange(len(colonies))].raster
    for c, cas in zip(colonies, choisis):
        assert sorties(c) == programme(*arguments(*cas)), cas


def test_restaurer_et_copier(programme):
    cas = CAS[5]
    c = colonie(*cas[:-1])
    c.step(120)
    etat = c.save()
    assert etat.cycle == 120
    copie = c.copy()
    c.step(200)
    autre = colonie(*CAS[1][:-1])   # another colony active in between
    autre.step(3)
    c.restore(etat)
    assert c.cycle == 120
    c.step(cas[-1] - 120)
    copie.step(cas[-1] - 120)
    attendu = programme(*arguments(*cas))
    assert sorties(c) == attendu
    assert sorties(copie) == attendu
    # The colony that was active when another was restored goes on as itself.
    autre.step(CAS[1][-1] - 3)
    assert sorties(autre) == programme(*arguments(*CAS[1]))


def test_rejeu_aller_retour(tmp_path, programme):
    c = fourmiliere.Colony(50, 8, set={"memory_loss": 9}, keys="2:1:w,2:3:x,2:5:y,3:1:z,90:4:k")
    c.step(333)
    texte = c.replay()
    assert "seed 8" in texte and "set memory_loss 9" in texte
    fichier = tmp_path / "r.rep"
    fichier.write_text(texte)
    assert programme("--replay", fichier, sorties=("dump", "snapshot"), ) == {
        "dump": c.dump().encode(), "snapshot": c.png()}
    d = fourmiliere.Colony.from_replay(texte)
    assert d.cycle == 333 and d.dump() == c.dump() and d.replay() == texte
    # A replay of the program's own record.
    enregistre = programme("--ants", 20, "--seed", 3, "--cycles", 77, "--keys", "10:3:F",
                           sorties=("record", "dump"))
    e = fourmiliere.Colony.from_replay(enregistre["record"].decode())
    assert e.cycle == 10 and e.ended == "stop" and e.dump().encode() == enregistre["dump"]
    assert e.replay().encode() == enregistre["record"]
    # A run whose script ran out at a step-mode wait, replayed to that wait.
    s = fourmiliere.Colony(9, 4, keys="6:2:a,6:5:b")
    s.step(50)
    assert s.ended == "script" and s.cycle == 5
    fichier.write_text(s.replay())
    assert programme("--replay", fichier, sorties=("dump",), statut=1)["dump"] == s.dump().encode()
    assert fourmiliere.Colony.from_replay(s.replay()).dump() == s.dump()
    # Its wait is its own: another colony's waits between do not move it.
    t = fourmiliere.Colony(9, 5, keys="2:1:a,2:2:b,2:2:c")   # a wait that ends, and out of step mode
    t.step(30)
    assert t.ended is None
    assert s.replay().encode() == fichier.read_bytes()


def test_monde_en_tableau(tmp_path, programme):
    """A world given as an array of colour codes is the world of the picture
    that holds them."""
    depart = fourmiliere.Colony(1, 1, world=MONDE)
    codes = depart.raster
    image = tmp_path / "monde.png"
    depart.png(path=image)
    c = fourmiliere.Colony(70, 6, world=codes, stats_every=10)
    c.step(400)
    assert sorties(c) == programme(*arguments(70, 6, {}, image, None, 400))


def test_zoom(programme):
    c = fourmiliere.Colony(10, 2)
    c.step(50)
    attendu = programme("--ants", 10, "--seed", 2, "--cycles", 50, "--zoom", 3, sorties=("snapshot",))
    assert c.png(zoom=3) == attendu["snapshot"]
    assert c._repr_png_() == c.png()


def test_touches_ajoutees_en_route(programme):
    """keys() during the run: the run of the whole script given at the start."""
    c = fourmiliere.Colony(35, 12, stats_every=10)
    c.step(40)
    c.keys("41:1:w,41:2:b,41:30:c,42:1:d")
    c.step(100)
    attendu = programme(*arguments(35, 12, {}, None, "41:1:w,41:2:b,41:30:c,42:1:d", 140))
    assert sorties(c) == attendu
    with pytest.raises(ValueError, match="before the run's next poll"):
        c.keys("100:1:x")


def test_releve_de_depart(programme):
    c = fourmiliere.Colony(10, 2, stats_every=7, stats_start=True)
    c.step(100)
    attendu = programme("--ants", 10, "--seed", 2, "--cycles", 100, "--stats-every", 7, "--stats-start",
                        sorties=("stats",))
    assert c.stats().encode() == attendu["stats"]


def test_rejeu_d_un_monde(tmp_path, programme):
    c = fourmiliere.Colony(30, 1, world=MONDE)
    c.step(150)
    texte = c.replay()
    assert "world " in texte
    with pytest.raises(ValueError, match="give its world"):
        fourmiliere.Colony.from_replay(texte)
    with pytest.raises(ValueError, match="not the world"):
        fourmiliere.Colony.from_replay(texte, world=RACINE / "worlds" / "maze.png")
    assert fourmiliere.Colony.from_replay(texte, world=MONDE).dump() == c.dump()
    fichier = tmp_path / "m.rep"
    fichier.write_text(texte)
    assert programme("--replay", fichier, "--world", MONDE, sorties=("dump",))["dump"] == c.dump().encode()


def test_changements_et_peintures(tmp_path, programme):
    """set() and paint() between cycles act as --change and --paint of the
    same cycle, with another colony stepped in between; the replay holds them."""
    c = fourmiliere.Colony(60, 3, changes=["50:rest=5"], stats_every=10)
    autre = fourmiliere.Colony(20, 1, paints=["10:300,200,40,30:4"])
    c.step(120)
    c.set("exchange", "off")
    c.paint(100, 100, 60, 40, 2)
    autre.step(40)
    c.step(80)
    c.paint(-5, 470, 30, 30, 14)
    c.set("exchange", True)
    c.step(100)
    attendu = programme("--ants", 60, "--seed", 3, "--cycles", 300, "--stats-every", 10,
                        "--change", "50:rest=5", "--change", "120:exchange=off", "--paint", "120:100,100,60,40:2",
                        "--paint", "200:-5,470,30,30:14", "--change", "200:exchange=on")
    assert sorties(c) == attendu
    autre.step(60)
    assert sorties(autre)["dump"] == programme("--ants", 20, "--seed", 1, "--cycles", 100, "--stats-every", 10,
                                               "--paint", "10:300,200,40,30:4")["dump"]
    fichier = tmp_path / "c.rep"
    fichier.write_text(c.replay())
    assert programme("--replay", fichier, sorties=("dump",))["dump"] == attendu["dump"]
    assert fourmiliere.Colony.from_replay(c.replay()).png() == attendu["snapshot"]
    for appel in [lambda: c.set("nope", 1), lambda: c.set("rest", -1), lambda: c.paint(0, 0, 5, 5, 15),
                  lambda: c.paint(0, 0, -1, 5, 3), lambda: c.paint(0, 0, 1, 1, "x")]:
        with pytest.raises(ValueError):
            appel()
