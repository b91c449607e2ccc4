#!/usr/bin/env python3
"""Every include line of the program's sources against the order of the layers.

A file of a layer includes headers of its own layer and of the layers below it
only; the displays see the platform alone (and each other). No include climbs
out of its folder with "..". SDL's headers are the window's alone, and
Emscripten's the web folders' (so that what the window and the page share,
display/commun/, builds for both). Prints each fault and exits 1 when there
is one.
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
# The folders that alone may include a system library's headers.
BIBLIOTHEQUES = {"SDL": ("display/fenetre/",), "emscripten": ("display/web/", "program/web/")}


def permis(couche):
    if couche in PERMIS:
        return PERMIS[couche]
    return set(ORDRE[: ORDRE.index(couche) + 1])


def fautes(racine):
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
        for n, ligne in enumerate(fichier.read_text(errors="replace").splitlines(), 1):
            s = SYSTEME.match(ligne)
            if s:
                for prefixe, dossiers in BIBLIOTHEQUES.items():
                    if s.group(1).startswith(prefixe) and not rel.as_posix().startswith(dossiers):
                        yield f"{rel}:{n}: includes <{s.group(1)}>, which only {' and '.join(dossiers)} may"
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


def main():
    racine = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    trouvees = list(fautes(racine))
    for f in trouvees:
        print(f)
    return 1 if trouvees else 0


if __name__ == "__main__":
    sys.exit(main())
