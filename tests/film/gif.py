"""A GIF decoder of its own, apart from the library that writes the movie:
the frames as they are shown, each composed over the ones before."""


def _lzw(donnees, taille_min, n_pixels):
    """The pixel indices of one image's LZW data."""
    effacer, fin = 1 << taille_min, (1 << taille_min) + 1
    sortie = bytearray()
    taille = taille_min + 1
    table = [bytes([i]) for i in range(effacer)] + [b"", b""]
    precedent = None
    bits, nbits, pos = 0, 0, 0
    while True:
        while nbits < taille:
            if pos >= len(donnees):
                return bytes(sortie[:n_pixels])
            bits |= donnees[pos] << nbits
            nbits += 8
            pos += 1
        code = bits & ((1 << taille) - 1)
        bits >>= taille
        nbits -= taille
        if code == effacer:
            taille = taille_min + 1
            table = table[:effacer + 2]
            precedent = None
            continue
        if code == fin:
            break
        if precedent is None:
            entree = table[code]
        elif code < len(table):
            entree = table[code]
            table.append(precedent + entree[:1])
        elif code == len(table):
            entree = precedent + precedent[:1]
            table.append(entree)
        else:
            raise ValueError("bad LZW code %d" % code)
        sortie += entree
        precedent = entree
        if len(table) == (1 << taille) and taille < 12:
            taille += 1
    return bytes(sortie[:n_pixels])


def _sous_blocs(donnees, pos):
    """The data of the sub-blocks from pos to their empty one, and the position after it."""
    blocs = b""
    while donnees[pos]:
        blocs += donnees[pos + 1:pos + 1 + donnees[pos]]
        pos += 1 + donnees[pos]
    return blocs, pos + 1


def images(donnees):
    """Yields (canvas of palette indices, palette, delay in 1/100 s, the
    image's rectangle (x, y, width, height)) for each frame, the canvas a
    bytes of width x height."""
    assert donnees[:6] == b"GIF89a", "not a GIF89a"
    largeur = int.from_bytes(donnees[6:8], "little")
    hauteur = int.from_bytes(donnees[8:10], "little")
    drapeaux = donnees[10]
    pos = 13
    palette = None
    if drapeaux & 0x80:
        n = 2 << (drapeaux & 7)
        palette = [tuple(donnees[pos + 3 * i:pos + 3 * i + 3]) for i in range(n)]
        pos += 3 * n
    toile = bytearray(largeur * hauteur)
    transparent, delai = None, 0
    while True:
        marque = donnees[pos]
        pos += 1
        if marque == 0x3B:
            return
        if marque == 0x21:
            genre = donnees[pos]
            pos += 1
            blocs, pos = _sous_blocs(donnees, pos)
            if genre == 0xF9:
                assert (blocs[0] >> 2) & 7 in (0, 1), "frames must stay in place"
                delai = int.from_bytes(blocs[1:3], "little")
                transparent = blocs[3] if blocs[0] & 1 else None
            continue
        assert marque == 0x2C, "unexpected block %#x" % marque
        x, y, l, h = (int.from_bytes(donnees[pos + 2 * i:pos + 2 * i + 2], "little") for i in range(4))
        local = donnees[pos + 8]
        pos += 9
        assert not local & 0x80 and not local & 0x40, "no local palette, no interlacing"
        taille_min = donnees[pos]
        pos += 1
        lzw, pos = _sous_blocs(donnees, pos)
        pixels = _lzw(lzw, taille_min, l * h)
        assert len(pixels) == l * h, "an image is short of pixels"
        assert x + l <= largeur and y + h <= hauteur, "an image outside the screen"
        for r in range(h):
            ligne = pixels[r * l:(r + 1) * l]
            base = (y + r) * largeur + x
            if transparent is None:
                toile[base:base + l] = ligne
            else:
                for i, v in enumerate(ligne):
                    if v != transparent:
                        toile[base + i] = v
        yield bytes(toile), palette, delai, (x, y, l, h)
        transparent, delai = None, 0
