"""A virtual X display for the window tests, and what the tests do on it:
find the program's window, read its title, take its picture, type keys and
close it the way a window manager does."""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import time

# The standard 16-colour palette; a window pixel must be one of these.
PALETTE = [
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
]
INDICE = {rgb: i for i, rgb in enumerate(PALETTE)}
HORS_PALETTE = 255

# A channel of the palette is one of four levels; any other byte is none.
_NIVEAUX = bytearray([4] * 256)
for _i, _v in enumerate((0x00, 0x55, 0xAA, 0xFF)):
    _NIVEAUX[_v] = _i
_NIVEAUX = bytes(_NIVEAUX)
# The three levels of a pixel as one byte, r * 25 + g * 5 + b, to its code.
_CODE = bytearray([HORS_PALETTE] * 256)
for _i, _rgb in enumerate(PALETTE):
    _CODE[_NIVEAUX[_rgb >> 16] * 25 + _NIVEAUX[(_rgb >> 8) & 255] * 5 + _NIVEAUX[_rgb & 255]] = _i
_CODE = bytes(_CODE)


def codes_bgrx(brut):
    """Colour codes of 32-bit pixels in memory order B, G, R, X (HORS_PALETTE
    for a colour outside the palette). The three channels are read as levels
    of the palette, then put side by side in one byte each through whole
    numbers (no level product reaches the next byte), all in C."""
    b, g, r = (brut[k::4].translate(_NIVEAUX) for k in range(3))
    n = len(b)
    v = int.from_bytes(r, "big") * 25 + int.from_bytes(g, "big") * 5 + int.from_bytes(b, "big")
    return v.to_bytes(n, "big").translate(_CODE)
NOIR_SEUL = 0  # what seule_couleur_hors says when there is nothing outside

# How long anything the tests wait for may take, on a slow or loaded machine.
DELAI = float(os.environ.get("FOURMILIERE_DELAI", "20"))


class Echec(AssertionError):
    pass


def attendre(condition, quoi, delai=DELAI, pause=0.01):
    """Polls `condition` until it gives a true value, which is returned."""
    fin = time.monotonic() + delai
    while True:
        r = condition()
        if r:
            return r
        if time.monotonic() > fin:
            raise Echec("waited %.0f s for %s" % (delai, quoi))
        time.sleep(pause)


def tenir(condition, quoi, duree):
    """Polls `condition` for `duree` seconds: it must hold all along (what
    must not change, looked at until the deadline rather than once after a
    sleep)."""
    fin = time.monotonic() + duree
    while True:
        if not condition():
            raise Echec("%s did not hold" % quoi)
        if time.monotonic() > fin:
            return
        time.sleep(0.02)


class Image:
    """A picture as colour codes, row by row (HORS_PALETTE: none of them)."""

    def __init__(self, largeur, hauteur, codes):
        self.largeur, self.hauteur, self.codes = largeur, hauteur, codes

    def __eq__(self, autre):
        return (self.largeur, self.hauteur, self.codes) == (autre.largeur, autre.hauteur, autre.codes)

    def px(self, x, y):
        return self.codes[y * self.largeur + x]

    def reduite(self, e):
        """The picture at 1 / e, when every e x e square is of one colour."""
        if self.largeur % e or self.hauteur % e:
            raise Echec("a %dx%d picture is no whole multiple of %d" % (self.largeur, self.hauteur, e))
        l, h = self.largeur // e, self.hauteur // e
        sortie = bytearray(l * h)
        for y in range(h):
            rangees = [self.codes[(y * e + k) * self.largeur:(y * e + k + 1) * self.largeur] for k in range(e)]
            if any(r != rangees[0] for r in rangees[1:]):
                raise Echec("screen row %d is not repeated %d times" % (y, e))
            r = rangees[0]
            petite = r[::e]
            for k in range(1, e):
                if r[k::e] != petite:
                    raise Echec("screen row %d: pixels are not %d wide" % (y, e))
            sortie[y * l:(y + 1) * l] = petite
        return Image(l, h, bytes(sortie))

    def recadree(self, x, y, l, h):
        """The part l x h from (x, y)."""
        codes = bytearray()
        for r in range(y, y + h):
            codes += self.codes[r * self.largeur + x:r * self.largeur + x + l]
        return Image(l, h, bytes(codes))

    def seule_couleur_hors(self, x, y, l, h):
        """The one colour of every pixel outside the part l x h from (x, y), or None."""
        vues = set()
        for r in range(self.hauteur):
            rangee = self.codes[r * self.largeur:(r + 1) * self.largeur]
            if y <= r < y + h:
                vues.update(rangee[:x])
                vues.update(rangee[x + l:])
            else:
                vues.update(rangee)
        return vues.pop() if len(vues) == 1 else (None if vues else NOIR_SEUL)

    def differences(self, autre):
        """The pixels (x, y) where the two pictures differ, row by row."""
        l, d = self.largeur, []
        for y in range(min(self.hauteur, autre.hauteur)):
            a, b = self.codes[y * l:(y + 1) * l], autre.codes[y * l:(y + 1) * l]
            if a != b:
                d += [(x, y) for x in range(l) if a[x] != b[x]]
        return d

    def ou(self, code):
        """The pixels (x, y) of colour `code`, row by row."""
        vus, i = [], self.codes.find(code)
        while i >= 0:
            vus.append((i % self.largeur, i // self.largeur))
            i = self.codes.find(code, i + 1)
        return vus


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
        ("obdata", ctypes.c_void_p),
        ("create_image", ctypes.c_void_p),
        ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)),
    ]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
    ]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_ERREUR_X = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


class EcranX:
    """An Xvfb server of its own, started on a free display number."""

    def __init__(self, largeur=1280, hauteur=1024):
        for outil in ("Xvfb", "xdotool"):
            if shutil.which(outil) is None:
                raise Echec("%s is not installed: the window tests need it (Debian: xvfb, xdotool)" % outil)
        lecture, ecriture = os.pipe()
        self.serveur = subprocess.Popen(
            ["Xvfb", "-displayfd", str(ecriture), "-screen", "0", "%dx%dx24" % (largeur, hauteur),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[ecriture], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(ecriture)
        numero = b""
        fin = time.monotonic() + DELAI
        while not numero.endswith(b"\n"):
            if time.monotonic() > fin or self.serveur.poll() is not None:
                os.close(lecture)
                self.fermer()
                raise Echec("Xvfb did not start")
            morceau = os.read(lecture, 16)
            if not morceau:
                break
            numero += morceau
        os.close(lecture)
        self.display = ":" + numero.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                ctypes.POINTER(_XWindowAttributes)]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                      ctypes.POINTER(_XEvent)]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        # A window that goes away between two calls is no error for the tests.
        self.x.XSetErrorHandler(_ERREUR_X)
        self.d = attendre(lambda: self.x.XOpenDisplay(self.display.encode()), "the X display")

    def fermer(self):
        if getattr(self, "d", None):
            self.x.XCloseDisplay(self.d)
            self.d = None
        if self.serveur.poll() is None:
            self.serveur.terminate()
            try:
                self.serveur.wait(10)
            except subprocess.TimeoutExpired:
                self.serveur.kill()
                self.serveur.wait()

    def outil(self, *args):
        r = subprocess.run(["xdotool", *args], env=self.env, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, timeout=DELAI)
        return r.stdout.decode("utf-8", "replace").strip() if r.returncode == 0 else None

    def fenetre(self):
        """The id of the program's window, once it is shown."""
        def chercher():
            ids = self.outil("search", "--onlyvisible", "--name", "^fourmiliere")
            return int(ids.split()[0]) if ids else None
        w = attendre(chercher, "the window to be shown")
        self.outil("windowfocus", "--sync", str(w))
        return w

    def titre(self, w):
        return self.outil("getwindowname", str(w)) or ""

    def taille(self, w):
        a = _XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.d, w, ctypes.byref(a)):
            return None
        return a.width, a.height

    def image(self, w):
        """The window's picture now; None when it cannot be taken."""
        t = self.taille(w)
        if t is None:
            return None
        im = self.x.XGetImage(self.d, w, 0, 0, t[0], t[1], ctypes.c_ulong(-1).value, 2)  # ZPixmap
        if not im:
            return None
        i = im.contents
        try:
            if i.bits_per_pixel != 32 or i.byte_order != 0:
                raise Echec("unexpected X picture format: %d bits" % i.bits_per_pixel)
            brut = ctypes.string_at(i.data, i.bytes_per_line * i.height)
            if i.bytes_per_line != 4 * i.width:
                brut = b"".join(brut[y * i.bytes_per_line:y * i.bytes_per_line + 4 * i.width] for y in range(i.height))
            return Image(i.width, i.height, codes_bgrx(brut))
        finally:
            i.destroy_image(ctypes.addressof(i))

    def taper(self, w, texte):
        self.outil("type", "--delay", "30", "--", texte)

    def redimensionner(self, w, largeur, hauteur):
        """The window at the top left of the screen, where all of it is seen."""
        self.outil("windowmove", "--sync", str(w), "0", "0")
        self.outil("windowsize", "--sync", str(w), str(largeur), str(hauteur))

    def touches(self, *noms, delai_ms=30):
        self.outil("key", "--delay", str(delai_ms), *noms)

    def fermer_fenetre(self, w):
        """What a window manager sends when the close button is clicked."""
        e = _XEvent()
        e.xclient.type = 33  # ClientMessage
        e.xclient.window = w
        e.xclient.message_type = self.x.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        e.xclient.format = 32
        e.xclient.data[0] = self.x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        e.xclient.data[1] = 0  # CurrentTime
        self.x.XSendEvent(self.d, w, 0, 0, ctypes.byref(e))
        self.x.XFlush(self.d)
