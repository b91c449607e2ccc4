/*
 * Reads a picture file and turns it into colour codes, one byte a pixel, or explains in one line
 * why it cannot be a world. lire_monde loads the bytes under a size limit; monde_de_png decodes
 * them, checks the dimensions, then matches each pixel exactly against the palette. The first bad
 * pixel ends the work, so no partial world is returned.
 */
#include "program/monde.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/couleurs.hpp"
#include "platform/palette.hpp"
#include "platform/plateforme.hpp"
#include "program/ecriture.hpp"

namespace fm {

namespace {

// The palette's code of an opaque colour, -1 for none.
int code_de(const png_byte* p) {
    // Transparency has no code in the palette, so even a slight one is refused.
    if (p[3] != 255) return -1;
    for (int c = 0; c < 16; ++c)
        if (p[0] == palette_rgb[c][0] && p[1] == palette_rgb[c][1] && p[2] == palette_rgb[c][2]) return c;
    return -1;
}

std::string couleur_de(const png_byte* p) {
    char t[16];
    // The alpha is shown when it is not 255, since it is then what had the pixel refused, whatever
    // its other three values.
    if (p[3] != 255)
        std::snprintf(t, sizeof t, "#%02X%02X%02X%02X", p[0], p[1], p[2], p[3]);
    else
        std::snprintf(t, sizeof t, "#%02X%02X%02X", p[0], p[1], p[2]);
    return t;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> monde_de_png(const std::string& octets, const std::string& nom,
                                                      std::string& erreur) {
    const std::string n = texte_affichable(nom);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, octets.data(), octets.size())) {
        erreur = n + ": not a PNG picture (" + image.message + ")";
        png_image_free(&image);
        return std::nullopt;
    }
    // Checked before the pixel buffer is allocated, so that the dimensions a file announces do not
    // decide how much memory is taken.
    if (image.width != LARGEUR || image.height != HAUTEUR) {
        erreur = n + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                 " pixels; a world is 640 x 480";
        png_image_free(&image);
        return std::nullopt;
    }
    // Every format read as 8-bit RGBA: an indexed picture and an RGB one of
    // the same colours give the same world.
    image.format = PNG_FORMAT_RGBA;
    // Four bytes a pixel: 640 x 480 x 4 = 1,228,800.
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        erreur = n + ": a damaged PNG picture (" + image.message + ")";
        png_image_free(&image);
        return std::nullopt;
    }
    // A completed png_image_finish_read has released the reader's state, so the returns below have
    // nothing to free.
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(LARGEUR) * HAUTEUR);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const png_byte* p = &rgba[4 * i];
        const int c = code_de(p);
        if (c >= 0 && c != FOURMI) {
            codes[i] = static_cast<std::uint8_t>(c);
            continue;
        }
        // Rows follow each other from the top: i = 641 is pixel (1, 1).
        const std::string ou = "pixel (" + std::to_string(i % LARGEUR) + ", " + std::to_string(i / LARGEUR) + ")";
        if (c < 0) {
            erreur = n + ": " + ou + " is " + couleur_de(p) + ", not a colour of the 16-colour palette";
            return std::nullopt;
        }
        erreur = n + ": " + ou + " is colour 15 (" + couleur_de(p) + "), the ants' own: a world holds none";
        return std::nullopt;
    }
    return codes;
}

std::optional<std::vector<std::uint8_t>> lire_monde(const std::string& chemin, std::string& erreur) {
    std::ifstream f(chemin, std::ios::binary);
    if (!f) {
        // A stream need not set errno when it fails to open; EIO then stands in, so that the
        // message still has a reason.
        erreur = "cannot read " + texte_affichable(chemin) + ": " + std::strerror(errno ? errno : EIO);
        return std::nullopt;
    }
    // A 640 x 480 picture takes far less, however it is stored.
    constexpr std::size_t TAILLE_MAX = 16 << 20;
    std::string octets;
    char morceau[1 << 16];
    // The last read is usually short and sets the stream's fail state, but gcount still gives its
    // bytes, so they are kept. The loop also stops once the limit is passed, at most one 64 KiB
    // piece beyond it.
    while (octets.size() <= TAILLE_MAX && f.read(morceau, sizeof morceau).gcount() > 0)
        octets.append(morceau, static_cast<std::size_t>(f.gcount()));
    // The end of the file sets eof and fail but not bad, which means a real read error.
    if (f.bad()) {
        erreur = "cannot read " + texte_affichable(chemin);
        return std::nullopt;
    }
    if (octets.size() > TAILLE_MAX) {
        erreur = texte_affichable(chemin) + ": far too large to be a world";
        return std::nullopt;
    }
    return monde_de_png(octets, chemin, erreur);
}

}  // namespace fm
