"""experiment() against the command's own table, its summary against the
command's, and a measure written in Python added to the rows."""
import subprocess

import fourmiliere
from conftest import PROGRAMME, RACINE


def test_table_comme_la_commande(tmp_path):
    monde = RACINE / "worlds" / "empty.png"
    commande = [PROGRAMME, "experiment", "--ants", "5,30", "--seeds", "1-3", "--cycles", "300",
                "--set", "exchange=on,off", "--world", str(monde), "--until", "idle=200",
                "--thresholds", "10,50", "--out", str(tmp_path / "t.csv")]
    subprocess.run(commande, check=True, capture_output=True)
    attendu = (tmp_path / "t.csv").read_text()
    df = fourmiliere.experiment(ants=[5, 30], seeds="1-3", cycles=300, set={"exchange": ["on", "off"]},
                                worlds=[monde], until="idle=200", thresholds=[10, 50], jobs=2)
    assert df.attrs["fourmiliere_table"] == attendu
    assert len(df) == 12 and list(df["ants"]) == [int(l.split(",")[0]) for l in attendu.splitlines()[1:]]
    subprocess.run([PROGRAMME, "summary", str(tmp_path / "t.csv"), "--out", str(tmp_path / "s.csv")], check=True)
    resume = fourmiliere.summary(df, out=tmp_path / "s2.csv")
    assert (tmp_path / "s2.csv").read_text() == (tmp_path / "s.csv").read_text()
    assert len(resume) == 4
    # A frame changed is summed up as it now stands.
    assert len(fourmiliere.summary(df[df["ants"] == 5])) == 2
    # The comparison by seed, byte for byte the command's.
    subprocess.run([PROGRAMME, "compare", str(tmp_path / "t.csv"), "--by", "exchange", "--out",
                    str(tmp_path / "c.csv")], check=True)
    paires = fourmiliere.compare(df, by="exchange", out=tmp_path / "c2.csv")
    assert (tmp_path / "c2.csv").read_text() == (tmp_path / "c.csv").read_text()
    assert set(paires["pairs"]) == {3}


def test_mesure_en_python():
    def memoire(c):
        return int((c.ants["state"] == fourmiliere.STATES.index("remembering")).sum())

    df = fourmiliere.experiment(ants=[40], seeds=[1, 2], cycles=400, measures={"remembering_mean": memoire},
                                every=50, reduce="mean")
    for _, ligne in df.iterrows():
        c = fourmiliere.Colony(40, int(ligne["seed"]))
        valeurs = [memoire(c)]
        for _ in range(8):
            c.step(50)
            valeurs.append(memoire(c))
        assert ligne["remembering_mean"] == sum(valeurs) / len(valeurs)
        assert int(ligne["remembering"]) == valeurs[-1]
