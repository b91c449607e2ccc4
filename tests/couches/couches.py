#!/usr/bin/env python3
"""Every include line of the program's sources against the order of the layers.

A file of a layer includes headers of its own layer and of the layers below it
only; the displays see the platform alone (and each other). No include climbs
out of its folder with "..". SDL's headers are the window's alone, and
Emscripten's the web folders' (so that what the window and the page share,
display/commun/, builds for both): display/web/, the page's program
(program/web/) and a concern's stand-ins for that build (program/NAME/web/).
Inside program/, each concern (a folder, in the order of
FOURMILIERE_COUCHES_PROGRAMME in the top CMakeLists.txt) includes its own and
those below it; main.cpp and the page (program/web/) may include any, and
nothing else lies in program/ outside a concern. Prints each fault and exits 1
when there is one.
"""
import pathlib
import re
import sys

# Bottom to top. A layer may include the layers listed before it, and itself.
ORDRE = ["platform", "colony", "communication", "decision", "simulation", "display", "program", "python"]
# Beyond the order: what a layer may include, when narrower than all below it.
PERMIS = {"display": {"platform", "display"}}
# Outside the layers, and free to include any of them.
AU_DESSUS = {"tests", "bench", "web"}

INCLUSION = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEME = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
# The folders that alone may include a system library's headers (the start
# of a file's path).
BIBLIOTHEQUES = {"SDL": re.compile(r"display/fenetre/"),
                 "emscripten": re.compile(r"display/web/|program/web/|program/[^/]+/web/")}


# The program's concerns, bottom to top, as the build makes their libraries.
LISTE_CONCERNS = re.compile(r"set\(FOURMILIERE_COUCHES_PROGRAMME\s+([^)]*)\)")
# What stands above every concern of the program.
HAUT_PROGRAMME = {"web"}


def concerns(racine):
    texte = (racine / "CMakeLists.txt").read_text(errors="replace")
    m = LISTE_CONCERNS.search(texte)
    return m.group(1).split() if m else []


def fautes_programme(rel, ordre):
    """The faults of a file of program/ against the concerns, and what it may include there."""
    parties = rel.parts
    if len(parties) == 2:
        if parties[1] == "main.cpp":
            return None, None
        return f"{rel}: in no concern of program/ ({', '.join(ordre)}): move it into one", None
    concern = parties[1]
    if concern in HAUT_PROGRAMME:
        return None, None
    if concern not in ordre:
        return f"{rel}: program/{concern}/ is no concern of program/ ({', '.join(ordre)})", None
    return None, set(ordre[: ordre.index(concern) + 1])


def permis(couche):
    if couche in PERMIS:
        return PERMIS[couche]
    return set(ORDRE[: ORDRE.index(couche) + 1])


def fautes(racine):
    ordre = concerns(racine)
    for fichier in sorted(racine.rglob("*")):
        if fichier.suffix not in (".cpp", ".hpp", ".h") or not fichier.is_file():
            continue
        rel = fichier.relative_to(racine)
        if rel.parts[0].startswith("build") or rel.parts[0] in AU_DESSUS:
            continue
        couche = rel.parts[0]
        if couche not in ORDRE:
            yield f"{rel}: outside every layer ({', '.join(ORDRE)})"
            continue
        vus = None  # the program's concerns it may include; None: any
        if couche == "program" and ordre:
            faute, vus = fautes_programme(rel, ordre)
            if faute:
                yield faute
                continue
        for n, ligne in enumerate(fichier.read_text(errors="replace").splitlines(), 1):
            s = SYSTEME.match(ligne)
            if s:
                for prefixe, dossiers in BIBLIOTHEQUES.items():
                    if s.group(1).startswith(prefixe) and not dossiers.match(rel.as_posix()):
                        qui = " or ".join(dossiers.pattern.replace("[^/]+", "NAME").split("|"))
                        yield f"{rel}:{n}: includes <{s.group(1)}>, which only {qui} may"
                continue
            m = INCLUSION.match(ligne)
            if not m:
                continue
            cible = m.group(1)
            if ".." in pathlib.PurePosixPath(cible).parts:
                yield f"{rel}:{n}: includes {cible} out of its folder"
                continue
            visee = cible.split("/")[0]
            if visee not in ORDRE:
                yield f"{rel}:{n}: includes {cible}, which is in no layer"
            elif visee not in permis(couche):
                yield f"{rel}:{n}: {couche}/ includes {cible}, which it must not see"
            elif visee == "program" and ordre and rel.parts[0] == "program":
                parties = pathlib.PurePosixPath(cible).parts
                if len(parties) < 3 or parties[1] not in set(ordre) | HAUT_PROGRAMME:
                    yield f"{rel}:{n}: includes {cible}, which is in no concern of program/"
                elif vus is not None and parties[1] not in vus:
                    yield f"{rel}:{n}: program/{rel.parts[1]}/ includes {cible}, a concern above it"


def main():
    racine = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    trouvees = list(fautes(racine))
    for f in trouvees:
        print(f)
    return 1 if trouvees else 0


if __name__ == "__main__":
    sys.exit(main())
