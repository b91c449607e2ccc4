#!/usr/bin/env python3
"""Draws the worlds of worlds/ (--world): 640 x 480 pictures of the 16-colour
palette, indexed, without colour 15 (the ants').

    scripts/mondes.py [FOLDER]      # worlds/ by default

Each has the colony's nest: its centre (320, 225) and its ring of radius 6 in
colour 8. The same script always draws the same pictures (no random draw but
its own generator).
"""
import os
import struct
import sys
import zlib

LARGEUR, HAUTEUR = 640, 480
SOL, MUR, NOURRITURE, NID = 0, 4, 6, 8
PALETTE = [
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
]
XF, YF = 320, 225
# The ring the colony draws round its nest, as offsets from the centre.
ANNEAU = [(0, 6), (1, 6), (2, 6), (3, 5), (4, 4), (5, 3), (6, 2), (6, 1), (6, 0)]


class Monde:
    def __init__(self):
        self.pixels = bytearray(LARGEUR * HAUTEUR)

    def poser(self, x, y, c):
        if 0 <= x < LARGEUR and 0 <= y < HAUTEUR:
            self.pixels[y * LARGEUR + x] = c

    def rectangle(self, x1, y1, x2, y2, c):
        """Filled, bounds included."""
        for y in range(max(y1, 0), min(y2, HAUTEUR - 1) + 1):
            for x in range(max(x1, 0), min(x2, LARGEUR - 1) + 1):
                self.pixels[y * LARGEUR + x] = c

    def cadre(self, x1, y1, x2, y2, c):
        """The outline, one pixel wide."""
        self.rectangle(x1, y1, x2, y1, c)
        self.rectangle(x1, y2, x2, y2, c)
        self.rectangle(x1, y1, x1, y2, c)
        self.rectangle(x2, y1, x2, y2, c)

    def nid(self):
        self.poser(XF, YF, NID)
        for dx, dy in ANNEAU:
            for sx in (-1, 1):
                for sy in (-1, 1):
                    self.poser(XF + sx * dx, YF + sy * dy, NID)

    def png(self):
        def bloc(genre, donnees):
            return (struct.pack(">I", len(donnees)) + genre + donnees +
                    struct.pack(">I", zlib.crc32(genre + donnees) & 0xFFFFFFFF))
        lignes = b"".join(b"\x00" + bytes(self.pixels[y * LARGEUR:(y + 1) * LARGEUR])
                          for y in range(HAUTEUR))
        plte = b"".join(struct.pack(">I", c)[1:] for c in PALETTE)
        return (b"\x89PNG\r\n\x1a\n" +
                bloc(b"IHDR", struct.pack(">IIBBBBB", LARGEUR, HAUTEUR, 8, 3, 0, 0, 0)) +
                bloc(b"PLTE", plte) + bloc(b"IDAT", zlib.compress(lignes, 9)) + bloc(b"IEND", b""))


class Generateur:
    """A linear congruential generator: the same numbers on every Python."""

    def __init__(self, graine):
        self.etat = graine

    def entier(self, n):
        self.etat = (self.etat * 1103515245 + 12345) % 2 ** 31
        return (self.etat >> 8) % n


def champ_vide():
    """The colony's frame and nest, and nothing else: ants that find no food."""
    m = Monde()
    m.cadre(0, 0, 639, 450, MUR)
    m.nid()
    return m


def taches():
    """Sixteen square patches of food, 12 x 12 pixels, scattered at distances
    from 60 to 280 pixels round the nest: 2304 food pixels, about the
    colony's own 2404."""
    m = champ_vide()
    g = Generateur(20)
    poses = []
    while len(poses) < 16:
        x, y = 20 + g.entier(600), 20 + g.entier(410)
        d = ((x + 6 - XF) ** 2 + (y + 6 - YF) ** 2) ** 0.5
        if not 60 <= d <= 280 or x + 11 > 630 or y + 11 > 440:
            continue
        if any(abs(x - a) < 30 and abs(y - b) < 30 for a, b in poses):
            continue
        poses.append((x, y))
    for x, y in poses:
        m.rectangle(x, y, x + 11, y + 11, NOURRITURE)
    return m


def labyrinthe():
    """A maze of 7 x 5 cells of 80 pixels, walls 2 pixels thick, the nest in
    the middle of the centre cell; a block of food (20 x 20) in each of the
    six dead ends farthest from the nest: 2400 food pixels."""
    m = Monde()
    m.rectangle(0, 0, LARGEUR - 1, HAUTEUR - 1, MUR)
    colonnes, rangees, cote, x0, y0 = 7, 5, 80, 40, 25
    # Depth-first carving from the nest's cell.
    ouvert = set()
    vus = {(3, 2)}
    pile = [(3, 2)]
    g = Generateur(7)
    while pile:
        c, r = pile[-1]
        voisins = [(c + dc, r + dr) for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1))
                   if 0 <= c + dc < colonnes and 0 <= r + dr < rangees and (c + dc, r + dr) not in vus]
        if not voisins:
            pile.pop()
            continue
        suivant = voisins[g.entier(len(voisins))]
        ouvert.add(frozenset(((c, r), suivant)))
        vus.add(suivant)
        pile.append(suivant)
    # The inside of each cell, and the openings between cells, as ground.
    for c in range(colonnes):
        for r in range(rangees):
            x, y = x0 + c * cote, y0 + r * cote
            m.rectangle(x + 1, y + 1, x + cote - 2, y + cote - 2, SOL)
            if frozenset(((c, r), (c + 1, r))) in ouvert:
                m.rectangle(x + cote - 2, y + 1, x + cote + 1, y + cote - 2, SOL)
            if frozenset(((c, r), (c, r + 1))) in ouvert:
                m.rectangle(x + 1, y + cote - 2, x + cote - 2, y + cote + 1, SOL)
    # The dead ends, farthest first along the maze's corridors.
    distance = {(3, 2): 0}
    file = [(3, 2)]
    for cellule in file:
        for passage in ouvert:
            if cellule in passage:
                (autre,) = passage - {cellule}
                if autre not in distance:
                    distance[autre] = distance[cellule] + 1
                    file.append(autre)
    degre = {k: sum(1 for p in ouvert if k in p) for k in distance}
    impasses = sorted((k for k in distance if degre[k] == 1), key=lambda k: (-distance[k], k))
    for c, r in impasses[:6]:
        x, y = x0 + c * cote + 30, y0 + r * cote + 30
        m.rectangle(x, y, x + 19, y + 19, NOURRITURE)
    m.nid()
    return m


def main():
    dossier = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "worlds")
    os.makedirs(dossier, exist_ok=True)
    for nom, monde in (("empty.png", champ_vide()), ("patches.png", taches()), ("maze.png", labyrinthe())):
        with open(os.path.join(dossier, nom), "wb") as f:
            f.write(monde.png())


if __name__ == "__main__":
    main()
