"""What the module's tests share: the program built beside the module, run
headless into a temporary folder, for its outputs to compare with."""
import os
import pathlib
import subprocess

import pytest

PROGRAMME = os.environ.get("FOURMILIERE_EXE", "build/fourmiliere")
RACINE = pathlib.Path(os.environ.get("FOURMILIERE_RACINE", pathlib.Path(__file__).resolve().parents[2]))


@pytest.fixture
def programme(tmp_path):
    """Runs the program headless with `args`; its dump, snapshot, stats and
    record as bytes (those asked for)."""

    def courir(*args, sorties=("dump", "snapshot", "stats"), entree=None, statut=0):
        chemins = {s: tmp_path / f"{s}.out" for s in sorties}
        commande = [PROGRAMME, "--headless", *map(str, args)]
        for s, p in chemins.items():
            commande += [f"--{s}", str(p)]
        r = subprocess.run(commande, capture_output=True, input=entree, timeout=120)
        assert r.returncode == statut, r.stderr.decode()
        return {s: p.read_bytes() for s, p in chemins.items()}

    return courir
