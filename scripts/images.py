#!/usr/bin/env python3
"""Pictures of the colony as scripts/docs.sh makes them: 8-bit palette PNG
files of the colour codes, read and written byte for byte the same every time.

    python3 scripts/images.py icone SNAPSHOT.png ICON.png
        the program's icon: the nest and the ants around it, from a snapshot
        of the program, each pixel made a square of 4
"""

import os
import sys
import zlib

# The standard 16-colour palette, as the program's snapshots carry it.
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]


def lire_png(chemin):
    """(width, height, colour codes) of an 8-bit palette PNG."""
    with open(chemin, "rb") as f:
        donnees = f.read()
    assert donnees[:8] == b"\x89PNG\r\n\x1a\n", chemin + " is no PNG"
    pos, idat, largeur, hauteur = 8, b"", 0, 0
    while pos < len(donnees):
        n = int.from_bytes(donnees[pos:pos + 4], "big")
        genre, corps = donnees[pos + 4:pos + 8], donnees[pos + 8:pos + 8 + n]
        pos += 12 + n
        if genre == b"IHDR":
            largeur, hauteur = int.from_bytes(corps[0:4], "big"), int.from_bytes(corps[4:8], "big")
            assert corps[8] == 8 and corps[9] == 3 and corps[12] == 0, chemin + ": not an 8-bit palette PNG"
        elif genre == b"IDAT":
            idat += corps
    brut = zlib.decompress(idat)
    codes, avant = bytearray(), bytearray(largeur)
    for y in range(hauteur):
        filtre = brut[y * (largeur + 1)]
        r = bytearray(brut[y * (largeur + 1) + 1:(y + 1) * (largeur + 1)])
        for x in range(largeur):
            a = r[x - 1] if x else 0
            b = avant[x]
            c = avant[x - 1] if x else 0
            if filtre == 1:
                r[x] = (r[x] + a) & 255
            elif filtre == 2:
                r[x] = (r[x] + b) & 255
            elif filtre == 3:
                r[x] = (r[x] + (a + b) // 2) & 255
            elif filtre == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                r[x] = (r[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        codes += r
        avant = r
    return largeur, hauteur, bytes(codes)


def ecrire_png(chemin, largeur, hauteur, codes):
    """An 8-bit palette PNG of the colour codes, written beside and renamed."""
    def morceau(genre, corps):
        return (len(corps).to_bytes(4, "big") + genre + corps
                + zlib.crc32(genre + corps).to_bytes(4, "big"))
    brut = b"".join(b"\0" + codes[y * largeur:(y + 1) * largeur] for y in range(hauteur))
    palette = b"".join(rgb.to_bytes(3, "big") for rgb in PALETTE)
    donnees = (b"\x89PNG\r\n\x1a\n"
               + morceau(b"IHDR", largeur.to_bytes(4, "big") + hauteur.to_bytes(4, "big")
                         + bytes([8, 3, 0, 0, 0]))
               + morceau(b"PLTE", palette) + morceau(b"IDAT", zlib.compress(brut, 9)) + morceau(b"IEND", b""))
    provisoire = chemin + ".part"
    with open(provisoire, "wb") as f:
        f.write(donnees)
    os.replace(provisoire, chemin)


# The icon's square of the world, around the nest centre (320, 225), and its scale.
ICONE_X, ICONE_Y, ICONE_COTE, ICONE_FACTEUR = 288, 193, 64, 4


def icone(instantane, sortie):
    largeur, _, codes = lire_png(instantane)
    cote = ICONE_COTE * ICONE_FACTEUR
    image = bytearray(cote * cote)
    for y in range(cote):
        for x in range(cote):
            image[y * cote + x] = codes[(ICONE_Y + y // ICONE_FACTEUR) * largeur + ICONE_X + x // ICONE_FACTEUR]
    ecrire_png(sortie, cote, cote, bytes(image))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "icone":
        icone(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
