"""The ant colony as Python objects, exactly the program's runs.

    >>> import fourmiliere
    >>> c = fourmiliere.Colony(25, seed=7, set={"exchange": "off"})
    >>> c.step(100)
    100
    >>> c.figures["remembering"]
    ...

A ``Colony`` is one run: the same ants, seed, parameters, world and keys give,
cycle for cycle, the dump, the picture and the figures the program gives
(``fourmiliere --headless --ants 25 --seed 7 --set exchange=off --cycles 100``).

Design: the colony's state is the program's global tables and scalars, so at
most one ``Colony`` is in them at a time, the *active* one. Whatever is asked
of another colony (a step, a property) first takes the active one's
checkpoint (the whole state between two cycles, as the window's timeline keeps
it: ``prendre_etat``) with what a checkpoint leaves to the run (its
parameters, its world, its figures kept, the keys it received, its key
script's place, its stop condition's follower), then puts the other's back
(``remettre_etat``). Each colony therefore goes on exactly as if it were
alone; stepping the same colony again and again costs no swap. Colonies are
not shared between threads: every call holds Python's lock. Nothing is shared
between processes (no file of a fixed name), so any number of processes may
use the module at once.

Arguments are checked by the program's own command line reader: a bad one
raises ``ValueError`` with the line the program prints for it. A fatal error
of the colony (which ends the program) raises ``RuntimeError`` instead of
ending the interpreter.

``experiment(...)`` runs the program's own sweep (``fourmiliere experiment``,
its workers one process per run) in a child process and returns its table as
a pandas ``DataFrame`` (a list of dicts without pandas). Measures written in
Python are added by running each row's run again in this process as a
``Colony``, which is exactly that run (see ``experiment``).
"""

import io
import os
import tempfile

from . import _fourmiliere
from ._fourmiliere import FIGURES, STATES, State

__all__ = ["Colony", "State", "experiment", "summary", "compare", "FIGURES", "STATES"]

try:
    import pandas as _pandas
except ImportError:  # pragma: no cover - pandas is optional
    _pandas = None


def _valeur(v):
    """A parameter's value as the command line writes it."""
    if v is True:
        return "on"
    if v is False:
        return "off"
    return str(v)


def _arguments(ants, seed, set, keys, world, stats_every, stats_start, changes=None, paints=None):
    a = []
    for c in changes or []:
        a += ["--change", str(c)]
    for p in paints or []:
        a += ["--paint", str(p)]
    if ants is not None:
        a += ["--ants", str(ants)]
    if seed is not None:
        a += ["--seed", str(seed)]
    for nom, valeur in (set or {}).items():
        a += ["--set", f"{nom}={_valeur(valeur)}"]
    if keys:
        a += ["--keys", str(keys)]
    if world is not None:
        a += ["--world", os.fspath(world)]
    if stats_every is not None:
        a += ["--stats-every", str(stats_every)]
    if stats_start:
        a += ["--stats-start"]
    return a


def _monde(world):
    """A world: a path for the program to read, or an array of colour codes."""
    if world is None or isinstance(world, (str, bytes, os.PathLike)):
        return world, None
    return None, world


class Colony:
    """One run of the colony, stepped from Python.

    ``Colony(ants, seed=None, set={name: value}, world=PATH or array,
    keys="cycle:slot:key,...", stats_every=None, stats_start=False)``:
    ``ants`` 1 ... 999; ``seed`` 0 ... 65535 (None: the clock's, as the
    program); ``set`` the parameters of ``fourmiliere parameters``;
    ``world`` a PNG the program's ``--world`` reads, or a 480 x 640 array of
    colour codes; ``keys`` as ``--keys``; ``stats_every`` keeps the rows of
    ``--stats`` every N cycles (``stats()``), ``stats_start`` one for cycle 0
    (``--stats-start``); ``changes`` and ``paints`` lists of what ``--change``
    and ``--paint`` take ("5000:exchange=off", "300:10,20,5,5:4").
    """

    __slots__ = ("_c", "__weakref__")

    def __init__(self, ants=None, seed=None, set=None, world=None, keys=None, stats_every=None,
                 stats_start=False, changes=None, paints=None, *, _copie=None, _rejeu=None):
        if _copie is not None:
            self._c = _fourmiliere._Colony(_copie._c)
            return
        if set is not None and not isinstance(set, dict):
            raise ValueError("set: a dict of the parameters' names and values")
        chemin, codes = _monde(world)
        for nom, liste in (("changes", changes), ("paints", paints)):
            if liste is not None and (isinstance(liste, (str, bytes)) or not hasattr(liste, "__iter__")):
                raise ValueError(f"{nom}: a list, as --{nom[:-1]} takes each")
        args = _arguments(ants, seed, set, keys, chemin, stats_every, stats_start, changes, paints)
        if _rejeu is not None:
            self._c = _fourmiliere._Colony(_rejeu, args)
        else:
            self._c = _fourmiliere._Colony(args, codes)

    @classmethod
    def from_replay(cls, text, world=None, stats_every=None):
        """The run a replay file's text holds, run to its end (its world given
        when it is one of the user's)."""
        if isinstance(text, bytes):
            text = text.decode("utf-8", "replace")
        return cls(world=world, stats_every=stats_every, _rejeu=str(text))

    def step(self, cycles=1):
        """Runs `cycles` cycles (fewer when the run ends); the cycles made."""
        return self._c.step(cycles)

    def run(self, until_cycle=None, until=None):
        """Runs to the end of cycle `until_cycle`, or of the first cycle where
        `until` holds (``--until``: "food=P", "idle=K", both), or to the run's
        end (the stop key, a key script run out at a step-mode wait); returns
        what stopped it: "cycle", "food", "idle", "stop" or "script". With
        neither, it runs until the stop key (Ctrl-C interrupts it between
        two cycles)."""
        return self._c.run(until_cycle, until)

    cycle = property(lambda self: self._c.cycle, doc="Cycles completed.")
    seed = property(lambda self: self._c.seed, doc="The seed of the run.")
    ant_count = property(lambda self: self._c.ant_count, doc="The number of ants.")
    ended = property(lambda self: self._c.ended,
                     doc="None while the run can go on; else why not: 'stop' (the stop key), "
                         "'script' (its key script ran out at a step-mode wait), 'closed', 'signal' "
                         "(a replay's end).")
    raster = property(lambda self: self._c.raster,
                      doc="The world as the ants read it: 480 x 640 colour codes (a copy).")
    ants = property(lambda self: self._c.ants,
                    doc="The ants' tables as a structured array: ant, x, y, memory, dest_x, dest_y, "
                        "steps, direction, wall, lost, state (an index of STATES).")
    figures = property(lambda self: self._c.figures,
                       doc="The figures of --stats as they stand now, by column name.")

    def set(self, name, value):
        """The parameter `name` given `value` at the end of the current cycle,
        as --change does (the run goes on with it from the next cycle)."""
        self._c.set(str(name), _valeur(value))

    def paint(self, x, y, w, h, colour):
        """The rectangle x, y, w, h painted in `colour` (0 ... 14) at the end
        of the current cycle, as --paint does; the ants keep their pixels."""
        for v in (x, y, w, h, colour):
            if isinstance(v, bool) or not isinstance(v, int):
                raise ValueError("paint: x, y, w, h and colour are whole numbers")
        self._c.paint(x, y, w, h, colour)

    def stats(self):
        """The --stats file the program would write if the run ended now."""
        return self._c.stats()

    def dump(self):
        """The --dump table of the ants."""
        return self._c.dump()

    def keys(self, script):
        """Keys added to the key script (the --keys notation), none before the
        run's next poll."""
        self._c.keys(str(script))

    def save(self):
        """The whole state as it stands, for restore()."""
        return self._c.save()

    def restore(self, state):
        """The colony put back in a state that save() gave."""
        if not isinstance(state, State):
            raise ValueError("restore: a state that save() gave")
        self._c.restore(state)

    def replay(self):
        """The replay file of the run so far, which `fourmiliere --replay`
        runs exactly (and Colony.from_replay)."""
        return self._c.replay()

    def copy(self):
        """Another colony in the same state, which goes on on its own."""
        return type(self)(_copie=self)

    __copy__ = copy

    def __deepcopy__(self, memo):
        return self.copy()

    def png(self, zoom=1, path=None):
        """The picture as the program's --snapshot (--zoom) makes it: PNG
        bytes, or written to `path` through the program's safe write."""
        if isinstance(zoom, bool) or not isinstance(zoom, int) or not 1 <= zoom <= 8:
            raise ValueError(f"--zoom must be a whole number from 1 to 8, not '{zoom}'")
        octets = self._c._png(zoom)
        if path is None:
            return octets
        self._c._write(os.fspath(path), octets)
        return None

    def _repr_png_(self):
        return self._c._png(1)

    def __repr__(self):
        try:
            return f"<Colony of {self.ant_count} ants, seed {self.seed}, at cycle {self.cycle}>"
        except AttributeError:
            return "<Colony, not made>"


# The columns of text of an experiment's table, even when all are empty.
_TEXTES = {"keys", "world", "end", "until", "message"}


def _colonnes(texte):
    """A table's text as a DataFrame: integers where a column holds only
    integers (blanks as missing), numbers, or text."""
    tableau = _pandas.read_csv(io.StringIO(texte), dtype=str, keep_default_na=False)
    for nom in tableau.columns:
        if nom in _TEXTES:
            continue
        colonne = tableau[nom]
        pleins = colonne[colonne != ""]
        try:
            entiers = pleins.map(int)
            tableau[nom] = colonne.map(lambda v: _pandas.NA if v == "" else int(v)).astype("Int64")
            continue
        except ValueError:
            pass
        try:
            pleins.map(float)
            tableau[nom] = colonne.map(lambda v: float("nan") if v == "" else float(v))
        except ValueError:
            pass
    return tableau


def _lignes(texte):
    """A table's text as a list of dicts, for want of pandas."""
    import csv
    return list(csv.DictReader(io.StringIO(texte)))


def _table(texte):
    if _pandas is None:
        return _lignes(texte)
    t = _colonnes(texte)
    t.attrs["fourmiliere_table"] = texte
    return t


def _liste(v):
    if isinstance(v, (list, tuple, range)):
        return ",".join(_valeur(x) for x in v)
    return _valeur(v)


def experiment(ants, seeds, cycles=None, set=None, worlds=None, keys=None, until=None,
               thresholds=None, stats_every=None, jobs=None, timings=False, snapshots=None,
               stats_dir=None, out=None, resume=False, summary=None, plot=None, plot_x=None,
               log=None, plot_food=None, shard=None, measures=None, every=None, reduce="last"):
    """``fourmiliere experiment`` with these options, its table as a DataFrame.

    Lists are Python lists or the command's text (``"25,100,250-999:250"``);
    ``set`` maps a parameter to its list of values. The runs are the
    command's own, one worker process per run, ``jobs`` at once.

    ``measures``: ``{name: function}``, each a function of a ``Colony`` called
    every ``every`` cycles (and at the run's end); its values are reduced by
    ``reduce`` ("last", "mean", "min", "max", or a function of the list) into
    a column ``name``. Those runs are made again in this process, one after
    another, as ``Colony`` objects built from each row (ants, seed, the
    parameters set, world, keys, until, cycles): each is exactly the run of
    its row, which is checked by its last cycle.
    """
    a = ["--ants", _liste(ants), "--seeds", _liste(seeds)]
    if cycles is not None:
        a += ["--cycles", str(cycles)]
    for nom, valeurs in (set or {}).items():
        a += ["--set", f"{nom}={_liste(valeurs)}"]
    if worlds is not None:
        a += ["--world", _liste([os.fspath(w) for w in worlds] if isinstance(worlds, (list, tuple)) else worlds)]
    if keys:
        a += ["--keys", str(keys)]
    if until:
        a += ["--until", str(until)]
    if thresholds is not None:
        a += ["--thresholds", _liste(thresholds)]
    if stats_every is not None:
        a += ["--stats-every", str(stats_every)]
    if jobs is not None:
        a += ["--jobs", str(jobs)]
    if timings:
        a += ["--timings"]
    for option, valeur in (("--snapshots", snapshots), ("--stats-dir", stats_dir), ("--summary", summary),
                           ("--plot", plot), ("--plot-x", plot_x), ("--log", log),
                           ("--plot-food", plot_food), ("--shard", shard)):
        if valeur is not None:
            a += [option, os.fspath(valeur) if not isinstance(valeur, str) else valeur]
    if resume:
        a += ["--resume"]
    if measures:
        if every is None or isinstance(every, bool) or not isinstance(every, int) or every < 1:
            raise ValueError("every: the cycles between two calls of the measures, a whole number from 1")
        for nom, f in measures.items():
            if not callable(f):
                raise ValueError(f"measure {nom}: not a function of a Colony")
    with tempfile.TemporaryDirectory(prefix="fourmiliere-") as dossier:
        sortie = os.fspath(out) if out is not None else os.path.join(dossier, "table.csv")
        statut, messages = _fourmiliere._experiment(a, sortie)
        if statut == 2:
            raise ValueError(_premiere_ligne(messages))
        if statut != 0:
            raise RuntimeError(_premiere_ligne(messages) or f"the experiment ended with status {statut}")
        with open(sortie, encoding="utf-8") as f:
            texte = f.read()
    table = _table(texte)
    if measures:
        _mesurer(table, measures, every, reduce, set or {}, keys, until)
    return table


def _premiere_ligne(messages):
    for ligne in messages.splitlines():
        ligne = ligne.strip()
        if ligne.startswith("fourmiliere: "):
            ligne = ligne[len("fourmiliere: "):]
        if ligne and not ligne.startswith("see fourmiliere"):
            return ligne
    return ""


_REDUCTIONS = {
    "last": lambda v: v[-1] if v else None,
    "mean": lambda v: sum(v) / len(v) if v else None,
    "min": lambda v: min(v) if v else None,
    "max": lambda v: max(v) if v else None,
}


def _mesurer(table, measures, every, reduce, axes, keys, until):
    reduire = _REDUCTIONS.get(reduce) if isinstance(reduce, str) else reduce
    if reduire is None:
        raise ValueError(f"reduce: last, mean, min, max or a function, not '{reduce}'")
    lignes = table.to_dict("records") if _pandas is not None else table
    valeurs = {nom: [] for nom in measures}
    for ligne in lignes:
        reglages = {nom: ligne[nom] for nom in axes}
        monde = ligne.get("world") or None
        cycles = ligne.get("cycles")
        cycles = int(cycles) if cycles not in (None, "") and not _manque(cycles) else None
        c = Colony(int(ligne["ants"]), int(ligne["seed"]), set=reglages, world=monde, keys=keys)
        serie = {nom: [] for nom in measures}

        def mesurer():
            for nom, f in measures.items():
                serie[nom].append(f(c))

        mesurer()
        while c.ended is None and (cycles is None or c.cycle < cycles):
            fin = c.cycle + every if cycles is None else min(c.cycle + every, cycles)
            arret = c.run(until_cycle=fin, until=until)
            mesurer()
            if arret in ("food", "idle"):
                break
        dernier = ligne.get("cycle")
        if dernier not in (None, "") and not _manque(dernier) and int(dernier) != c.cycle:
            raise RuntimeError(f"the run of ants {ligne['ants']}, seed {ligne['seed']} ended at cycle {c.cycle} "
                               f"here but at cycle {dernier} in the table")
        for nom in measures:
            valeurs[nom].append(reduire(serie[nom]))
    if _pandas is not None:
        for nom in measures:
            table[nom] = valeurs[nom]
    else:
        for ligne, i in zip(table, range(len(table))):
            for nom in measures:
                ligne[nom] = valeurs[nom][i]


def _manque(v):
    try:
        return v != v or v is _pandas.NA
    except (TypeError, AttributeError):
        return False


def _texte_table(df):
    if isinstance(df, str):
        return df
    if isinstance(df, list):
        if not all(isinstance(l, dict) for l in df):
            raise ValueError("summary: a table of experiment(), a list of its rows or its text")
        import csv
        s = io.StringIO()
        if df:
            w = csv.DictWriter(s, fieldnames=list(df[0].keys()), lineterminator="\n")
            w.writeheader()
            w.writerows(df)
        return s.getvalue()
    if _pandas is None or not isinstance(df, _pandas.DataFrame):
        raise ValueError("summary: a table of experiment(), a list of its rows or its text")
    texte = df.attrs.get("fourmiliere_table")
    base = list(df.columns)
    if texte is not None and _texte_intact(df, texte):
        return texte
    return df[base].to_csv(index=False, lineterminator="\n")


def _texte_intact(df, texte):
    """Whether the frame is still the table it was read from (no row or
    column added, taken or changed)."""
    try:
        return _colonnes(texte).equals(df)
    except Exception:
        return False


def summary(df, out=None):
    """``fourmiliere summary`` of a table (a DataFrame of experiment(), a list
    of dicts, or a table's text): one row per setting, each figure's
    statistics, as a DataFrame (a list of dicts without pandas); written to
    `out` too when given, through the program's safe write."""
    texte = _fourmiliere._summary(_texte_table(df))
    if out is not None:
        _fourmiliere._write(os.fspath(out), texte)
    return _table(texte)


def compare(df, by, out=None):
    """``fourmiliere compare --by BY`` of a table (as summary() takes it): the
    runs of each value of `by` paired by seed and every other setting, per
    pair of values and figure the pairs, the median paired difference with
    its 95 % interval, the shares won and tied and the signed-rank p-value,
    as a DataFrame (a list of dicts without pandas); written to `out` too
    when given, through the program's safe write."""
    if not isinstance(by, str):
        raise ValueError("compare: by names a column of the table")
    texte = _fourmiliere._compare(_texte_table(df), by)
    if out is not None:
        _fourmiliere._write(os.fspath(out), texte)
    return _table(texte)
