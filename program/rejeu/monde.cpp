#include "program/rejeu/monde.hpp"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/couleurs.hpp"
#include "platform/palette.hpp"
#include "platform/plateforme.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/ecriture/lecture.hpp"

namespace fm {

namespace {

// The picture read from memory as libpng asks for its bytes.
struct Source {
    const std::string& octets;
    std::size_t lu = 0;
};

// What libpng reports, kept for the message: its errors end the read by a
// jump back into lire_png, never by unwinding through it.
struct Lecture {
    jmp_buf retour;
    char message[160] = {};
};

extern "C" void lire_octets(png_structp png, png_bytep donnees, png_size_t n) {
    Source& s = *static_cast<Source*>(png_get_io_ptr(png));
    if (s.octets.size() - s.lu < n) png_error(png, "the file ends in the middle of the picture");
    std::memcpy(donnees, s.octets.data() + s.lu, n);
    s.lu += n;
}

extern "C" void sur_erreur(png_structp png, png_const_charp message) {
    Lecture& l = *static_cast<Lecture*>(png_get_error_ptr(png));
    std::snprintf(l.message, sizeof l.message, "%s", message);
    std::longjmp(l.retour, 1);
}

extern "C" void sur_avertissement(png_structp, png_const_charp) {}

// Where the read stopped: before the size was known, at a size that is not
// a world's, at the pixels, or with every pixel read.
enum class Etape { ENTETE, TAILLE, PIXELS, LU };

// The picture's pixels as stored, at full depth: each as four samples of 8
// bits or 16 (`profondeur`), red, green, blue, alpha (opaque where the file
// has no alpha). No gamma, no colour profile is applied: a world's colours
// are the palette's values exactly as written. Only plain locals live here,
// for the jump of an error.
Etape lire_png(const std::string& octets, std::vector<png_byte>& pixels, std::vector<png_bytep>& lignes,
               int& profondeur, png_uint_32& largeur, png_uint_32& hauteur, Lecture& l) {
    Source source{octets};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &l, sur_erreur, sur_avertissement);
    if (png == nullptr) {
        std::snprintf(l.message, sizeof l.message, "out of memory");
        return Etape::ENTETE;
    }
    png_infop info = png_create_info_struct(png);
    volatile Etape etape = Etape::ENTETE;
    if (setjmp(l.retour) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return etape;
    }
    if (info == nullptr) png_error(png, "out of memory");
    png_set_read_fn(png, &source, lire_octets);
    // Text, profiles and the like say nothing a world needs: skipped unread,
    // so that none of them is inflated; tRNS (transparency) is kept.
    static const png_byte ignores[] = "cHRM\0gAMA\0iCCP\0sBIT\0sRGB\0tEXt\0zTXt\0iTXt\0pHYs\0sPLT\0hIST\0bKGD\0tIME\0eXIf\0";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, ignores, static_cast<int>((sizeof ignores - 1) / 5));
    png_read_info(png, info);
    largeur = png_get_image_width(png, info);
    hauteur = png_get_image_height(png, info);
    if (largeur != LARGEUR || hauteur != HAUTEUR) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Etape::TAILLE;
    }
    etape = Etape::PIXELS;
    const int type = png_get_color_type(png, info);
    profondeur = png_get_bit_depth(png, info) == 16 ? 16 : 8;
    // Every format as four samples: a palette and gray levels widened to
    // their colours, transparency to an alpha, an opaque alpha added.
    png_set_expand(png);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t ligne = static_cast<std::size_t>(LARGEUR) * 4 * (profondeur / 8);
    if (png_get_rowbytes(png, info) != ligne) png_error(png, "an unexpected layout of its pixels");
    for (std::size_t y = 0; y < HAUTEUR; ++y) lignes[y] = pixels.data() + y * ligne;
    // What follows the rows is never read: nothing there is a pixel.
    png_read_image(png, lignes.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return Etape::LU;
}

std::uint32_t mot(const std::string& o, std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(o[i])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(o[i + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(o[i + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(o[i + 3]));
}

// Whether the pixel data of a 640 x 480 picture inflates to more than its
// rows hold (libpng inflates the whole of it once the last row is read): a
// few megabytes of file could otherwise take minutes and gigabytes of work.
// Inflated here with a bound; anything else wrong is left to libpng to say.
bool deborde(const std::string& o) {
    std::size_t i = 8, attendu = 0;
    z_stream z{};
    bool ouvert = false, trop = false, fini = false;
    std::size_t sortie = 0;
    unsigned char brouillon[1 << 15];
    while (!trop && !fini && i + 12 <= o.size()) {
        const std::size_t longueur = mot(o, i);
        const std::string type = o.substr(i + 4, 4);
        if (longueur > o.size() - i - 12) break;
        if (type == "IHDR" && longueur >= 13 && attendu == 0) {
            const std::size_t l = mot(o, i + 8), h = mot(o, i + 12);
            const int bits = static_cast<unsigned char>(o[i + 16]), couleur = static_cast<unsigned char>(o[i + 17]);
            const int entrelace = static_cast<unsigned char>(o[i + 20]);
            const int canaux = couleur == 2 ? 3 : couleur == 4 ? 2 : couleur == 6 ? 4 : 1;
            if (l != LARGEUR || h != HAUTEUR || bits < 1 || bits > 16) return false;  // said by libpng
            const std::size_t bpp = static_cast<std::size_t>(canaux * bits);
            const auto rangees = [&](std::size_t pl, std::size_t ph) {
                return pl == 0 || ph == 0 ? 0 : ph * (1 + (pl * bpp + 7) / 8);
            };
            if (entrelace == 0) {
                attendu = rangees(l, h);
            } else {
                static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
                for (const auto& p : passes)
                    attendu += rangees((l - static_cast<std::size_t>(p[0]) + static_cast<std::size_t>(p[2]) - 1) /
                                           static_cast<std::size_t>(p[2]),
                                       (h - static_cast<std::size_t>(p[1]) + static_cast<std::size_t>(p[3]) - 1) /
                                           static_cast<std::size_t>(p[3]));
            }
        } else if (type == "IDAT" && attendu != 0) {
            if (!ouvert) {
                if (inflateInit(&z) != Z_OK) return false;
                ouvert = true;
            }
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(o.data() + i + 8));
            z.avail_in = static_cast<uInt>(longueur);
            while (z.avail_in > 0 && !trop && !fini) {
                z.next_out = brouillon;
                z.avail_out = sizeof brouillon;
                const int r = inflate(&z, Z_NO_FLUSH);
                sortie += sizeof brouillon - z.avail_out;
                trop = sortie > attendu;
                if (r == Z_STREAM_END || (r != Z_OK && r != Z_BUF_ERROR)) fini = true;
                else if (r == Z_BUF_ERROR && z.avail_out != 0) break;
            }
        } else if (type == "IEND") {
            break;
        }
        i += longueur + 12;
    }
    if (ouvert) inflateEnd(&z);
    return trop;
}

// A sample at its depth.
unsigned echantillon(const png_byte* p, int profondeur, int i) {
    return profondeur == 16 ? (unsigned{p[2 * i]} << 8) | p[2 * i + 1] : p[i];
}

// The palette's code of an opaque colour, -1 for none: a 16-bit sample is
// the 8-bit value v written as v * 257, as a 16-bit picture of it holds it.
int code_de(const png_byte* p, int profondeur) {
    const unsigned un = profondeur == 16 ? 257 : 1;
    if (echantillon(p, profondeur, 3) != 255 * un) return -1;
    for (int c = 0; c < 16; ++c)
        if (echantillon(p, profondeur, 0) == palette_rgb[c][0] * un &&
            echantillon(p, profondeur, 1) == palette_rgb[c][1] * un &&
            echantillon(p, profondeur, 2) == palette_rgb[c][2] * un)
            return c;
    return -1;
}

// The colour as the file holds it, at its depth (its alpha when not opaque).
std::string couleur_de(const png_byte* p, int profondeur) {
    const bool opaque = echantillon(p, profondeur, 3) == (profondeur == 16 ? 0xFFFFu : 0xFFu);
    std::string t = "#";
    char h[8];
    for (int i = 0; i < (opaque ? 3 : 4); ++i) {
        std::snprintf(h, sizeof h, profondeur == 16 ? "%04X" : "%02X", echantillon(p, profondeur, i));
        t += h;
    }
    return t;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> monde_de_png(const std::string& octets, const std::string& nom,
                                                      std::string& erreur) {
    const std::string n = texte_affichable(nom);
    if (octets.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(octets.data()), 0, 8) != 0) {
        erreur = n + ": not a PNG picture (not a PNG signature)";
        return std::nullopt;
    }
    if (deborde(octets)) {
        erreur = n + ": a damaged PNG picture (its pixel data inflates to more than a 640 x 480 picture holds)";
        return std::nullopt;
    }
    // Room for the largest layout, 16 bits a sample, before anything is read.
    std::vector<png_byte> pixels(static_cast<std::size_t>(LARGEUR) * HAUTEUR * 8);
    std::vector<png_bytep> lignes(HAUTEUR);
    int profondeur = 8;
    png_uint_32 largeur = 0, hauteur = 0;
    Lecture l;
    switch (lire_png(octets, pixels, lignes, profondeur, largeur, hauteur, l)) {
    case Etape::ENTETE:
        erreur = n + ": not a PNG picture (" + texte_affichable(l.message) + ")";
        return std::nullopt;
    case Etape::TAILLE:
        erreur = n + ": " + std::to_string(largeur) + " x " + std::to_string(hauteur) + " pixels; a world is 640 x 480";
        return std::nullopt;
    case Etape::PIXELS:
        erreur = n + ": a damaged PNG picture (" + texte_affichable(l.message) + ")";
        return std::nullopt;
    case Etape::LU:
        break;
    }
    const std::size_t pas = static_cast<std::size_t>(4 * (profondeur / 8));
    std::vector<std::uint8_t> codes(static_cast<std::size_t>(LARGEUR) * HAUTEUR);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const png_byte* p = &pixels[pas * i];
        const int c = code_de(p, profondeur);
        if (c >= 0 && c != FOURMI) {
            codes[i] = static_cast<std::uint8_t>(c);
            continue;
        }
        const std::string ou = "pixel (" + std::to_string(i % LARGEUR) + ", " + std::to_string(i / LARGEUR) + ")";
        if (c < 0) {
            erreur = n + ": " + ou + " is " + couleur_de(p, profondeur) + ", not a colour of the 16-colour palette";
            return std::nullopt;
        }
        erreur = n + ": " + ou + " is colour 15 (" + couleur_de(p, profondeur) + "), the ants' own: a world holds none";
        return std::nullopt;
    }
    return codes;
}

std::optional<std::vector<std::uint8_t>> lire_monde(const std::string& chemin, std::string& erreur) {
    // A 640 x 480 picture takes far less, however it is stored.
    constexpr std::size_t TAILLE_MAX = 16 << 20;
    const std::optional<std::string> octets = lire_entree(chemin, TAILLE_MAX, "a world", erreur);
    if (!octets) return std::nullopt;
    return monde_de_png(*octets, chemin, erreur);
}

}  // namespace fm
