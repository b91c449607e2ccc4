/*
 * Records the graphics screen as an animated GIF, one frame behind the run: prendre copies the
 * screen into attente_, and encoder writes that copy when the next frame or the end settles its
 * delay. encoder compares attente_ with montre_, the picture a viewer has at that point, and
 * writes just the rectangle that differs. A write failure is kept in echec_, which stops further
 * encoding and is passed on by finir. A movie goes through ouvrir, then any number of frames, then
 * finir or abandonner.
 */
#include "program/sorties/film.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/palette.hpp"
#include "platform/plateforme.hpp"
#include "program/sorties/signaux.hpp"

namespace fm {

namespace {

constexpr std::size_t PIXELS = static_cast<std::size_t>(LARGEUR) * HAUTEUR;
// The last picture stays three seconds before the movie starts again.
constexpr int TENUE_FIN = 300;

// giflib takes a count below n as a failed write, so fwrite's result is returned as it is.
int ecrire_gif(GifFileType* gif, const GifByteType* octets, int n) {
    auto* f = static_cast<std::FILE*>(gif->UserData);
    return static_cast<int>(std::fwrite(octets, 1, static_cast<std::size_t>(n), f));
}

}  // namespace

Film::~Film() { abandonner(); }

bool Film::ouvrir(const std::string& chemin, int tous, std::string& erreur, int zoom) {
    abandonner();
    if (!sortie_.ouvrir(chemin, erreur)) return false;
    // Must not be zero, since fin_cycle takes a remainder by it.
    tous_ = tous;
    zoom_ = std::clamp(zoom, 1, 8);
    echec_ = 0;
    premiere_ = true;
    en_attente_ = false;
    montre_.assign(PIXELS, 0);
    attente_.assign(PIXELS, 0);
    ligne_.assign(static_cast<std::size_t>(LARGEUR * zoom_), 0);
    int err = 0;
    gif_ = EGifOpen(sortie_.flux(), ecrire_gif, &err);
    if (gif_ == nullptr) {
        sortie_.abandonner();
        erreur = "cannot write " + chemin + ": " + GifErrorString(err);
        return false;
    }
    // The delay, transparency and loop extensions belong to GIF89a, so the version is set before
    // the header is written.
    EGifSetGifVersion(gif_, true);
    GifColorType couleurs[16];
    for (int i = 0; i < 16; ++i) couleurs[i] = {palette_rgb[i][0], palette_rgb[i][1], palette_rgb[i][2]};
    ColorMapObject* palette = GifMakeMapObject(16, couleurs);
    bool ok = palette != nullptr && EGifPutScreenDesc(gif_, LARGEUR * zoom_, HAUTEUR * zoom_, 4, 0, palette) == GIF_OK;
    GifFreeMapObject(palette);
    // Played in a loop.
    static const GifByteType netscape[] = "NETSCAPE2.0";
    static const GifByteType boucle[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif_, 11, netscape) == GIF_OK &&
         EGifPutExtensionBlock(gif_, 3, boucle) == GIF_OK && EGifPutExtensionTrailer(gif_) == GIF_OK;
    // A header that fails to go out still lets ouvrir return true: echec_ keeps the error for
    // finir to report.
    if (!ok) echec_ = errno ? errno : EIO;
    return true;
}

void Film::prendre(std::uint64_t point) {
    // GIF delays are in hundredths of a second, and a cycle counts for half of one: 10 cycles give
    // 5, while 1 cycle gives 1, raised to 2. This must precede the copy below, which overwrites
    // the waiting frame.
    if (gif_ == nullptr) return;
    // The frame taken before is written now: its delay is a period.
    if (en_attente_) encoder(std::clamp((tous_ + 1) / 2, 2, 65535));
    std::memcpy(attente_.data(), &raster[0][0], PIXELS);
    en_attente_ = true;
    point_ = point;
}

void Film::fin_cycle(std::int64_t cycle) {
    if (cycle % tous_ == 0) prendre(nombre_polls);
}

void Film::encoder(int delai) {
    en_attente_ = false;
    if (echec_ != 0) return;
    // The rectangle that changed; the first frame is the whole screen.
    int x0 = 0, y0 = 0, x1 = LARGEUR - 1, y1 = HAUTEUR - 1;
    bool utilisees[16] = {};
    const bool entiere = premiere_;
    premiere_ = false;
    if (!entiere) {
        // The bounds start inside out so that the first changed pixel sets all of them; x1 still
        // at -1 afterwards means that nothing changed.
        x0 = LARGEUR, y0 = HAUTEUR, x1 = -1, y1 = -1;
        for (int y = 0; y < HAUTEUR; ++y) {
            const std::uint8_t* a = &attente_[static_cast<std::size_t>(y) * LARGEUR];
            const std::uint8_t* m = &montre_[static_cast<std::size_t>(y) * LARGEUR];
            if (std::memcmp(a, m, LARGEUR) == 0) continue;
            for (int x = 0; x < LARGEUR; ++x) {
                if (a[x] == m[x]) continue;
                utilisees[a[x] & 15] = true;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
            y0 = std::min(y0, y);
            y1 = y;
        }
        // Nothing changed: one pixel, so that the frame and its delay are there.
        if (x1 < 0) x0 = x1 = y0 = y1 = 0;
    }
    // The pixels that did not change are transparent, which leaves long runs
    // that compress well: their index is one that no changed pixel has.
    int transparent = NO_TRANSPARENT_COLOR;
    // If the changed pixels use colours 0, 1 and 2, index 3 becomes the transparent one. If they
    // use all sixteen, none is free and the rectangle is written with its real colours.
    for (int i = 0; i < 16 && !entiere; ++i)
        if (!utilisees[i]) {
            transparent = i;
            break;
        }
    GraphicsControlBlock gcb{};
    // The previous picture must stay in place, as it shows through the transparent pixels.
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delai;
    gcb.TransparentColor = transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    const int l = x1 - x0 + 1, z = zoom_;
    bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
              EGifPutImageDesc(gif_, x0 * z, y0 * z, l * z, (y1 - y0 + 1) * z, false, nullptr) == GIF_OK;
    for (int y = y0; ok && y <= y1; ++y) {
        const std::uint8_t* a = &attente_[static_cast<std::size_t>(y) * LARGEUR];
        std::uint8_t* m = &montre_[static_cast<std::size_t>(y) * LARGEUR];
        for (int x = x0; x <= x1; ++x) {
            const std::uint8_t c = transparent != NO_TRANSPARENT_COLOR && a[x] == m[x]
                                       ? static_cast<std::uint8_t>(transparent)
                                       : static_cast<std::uint8_t>(a[x] & 15);
            for (int k = 0; k < z; ++k) ligne_[static_cast<std::size_t>((x - x0) * z + k)] = c;
        }
        // Outside the rectangle the two pictures already agree, so montre_ now equals attente_ for
        // the next comparison.
        std::memcpy(m + x0, a + x0, static_cast<std::size_t>(l));
        // A screen row is z rows of the movie.
        for (int k = 0; ok && k < z; ++k) ok = EGifPutLine(gif_, ligne_.data(), l * z) == GIF_OK;
    }
    if (!ok) echec_ = errno ? errno : EIO;
    if (echec_ == EPIPE) lecteur_parti();
}

bool Film::finir(std::uint64_t point, std::string& erreur) {
    if (gif_ == nullptr) {
        erreur = "the movie is not open";
        return false;
    }
    // The last picture, unless the last frame taken is of this very moment.
    if (!en_attente_ || point != point_) prendre(point);
    // When the screen was already taken at this point, the waiting frame itself becomes the last
    // one and gets the long delay.
    encoder(TENUE_FIN);
    int err = 0;
    // Closing still writes the end of the GIF through sortie_, so it comes before valider; an
    // earlier failure is kept rather than replaced.
    if (EGifCloseFile(gif_, &err) != GIF_OK && echec_ == 0) echec_ = errno ? errno : EIO;
    gif_ = nullptr;
    return sortie_.valider(erreur, echec_);
}

// The encoder is closed first because closing it may still write to the stream that sortie_ holds.
void Film::abandonner() {
    if (gif_ != nullptr) {
        int err = 0;
        EGifCloseFile(gif_, &err);
        gif_ = nullptr;
    }
    sortie_.abandonner();
}

}  // namespace fm
