/*
 * Turns the shared simulation state into two outputs, the raster as a paletted PNG and the ants'
 * tables as tab-separated text. Both PNG routes go through one template that sets libpng up,
 * writes the palette and tears everything down, and calls back for the rows. The stream belongs to
 * the caller and is left open.
 */
#include "program/sorties/instantane.hpp"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "colony/etat.hpp"
#include "platform/palette.hpp"
#include "platform/plateforme.hpp"

namespace fm {

namespace {

// A paletted PNG of `largeur` x `hauteur` colour codes to `f`, its rows
// written by `rangee(k, png)` for k from 0 to `appels` - 1; false when
// libpng failed.
template <class Rangee>
bool ecrire_png_palette(std::FILE* f, int largeur, int hauteur, int appels, Rangee rangee) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so this branch serves a failed info struct and
    // also a failure in a later call, those made inside `rangee` included.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(largeur), static_cast<png_uint_32>(hauteur), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color couleurs[16];
    for (int i = 0; i < 16; ++i) couleurs[i] = {palette_rgb[i][0], palette_rgb[i][1], palette_rgb[i][2]};
    png_set_PLTE(png, info, couleurs, 16);
    png_write_info(png, info);
    // One call may write several rows, but all the calls together must write exactly `hauteur` of
    // them.
    for (int k = 0; k < appels; ++k) rangee(k, png);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool ecrire_png_codes(std::FILE* f, const std::uint8_t* codes, int largeur, int hauteur) {
    const bool ok = ecrire_png_palette(f, largeur, hauteur, hauteur, [&](int y, png_structp png) {
        png_write_row(png, codes + static_cast<std::ptrdiff_t>(y) * largeur);
    });
    // Bytes may still sit in the stream's buffer, so a full disk can show only at the flush.
    return ok && std::fflush(f) == 0 && std::ferror(f) == 0;
}

bool ecrire_png(std::FILE* f) { return ecrire_png_agrandi(f, 1); }

bool ecrire_png_agrandi(std::FILE* f, int zoom) {
    // A zoom out of range is brought back, not refused: 0 becomes 1 and 12 becomes 8.
    zoom = std::clamp(zoom, 1, 8);
    std::vector<std::uint8_t> ligne(static_cast<std::size_t>(LARGEUR * zoom));
    // The picture's rows come in `zoom` at a time, one for each row of the raster.
    return ecrire_png_palette(f, LARGEUR * zoom, HAUTEUR * zoom, HAUTEUR, [&](int y, png_structp png) {
        if (zoom == 1) {
            png_write_row(png, raster[y]);
            return;
        }
        // At zoom 3, raster column 2 fills bytes 6 to 8; the widened row is built once, then
        // written three times.
        for (int x = 0; x < LARGEUR; ++x) std::fill_n(ligne.begin() + x * zoom, zoom, raster[y][x]);
        for (int k = 0; k < zoom; ++k) png_write_row(png, ligne.data());
    });
}

std::string texte_fourmis() {
    std::string t = "ant\tx\ty\tmem\txdes\tydes\tpas\tdir\tobstacle\tperdu\n";
    for (int i = 1; i <= nb_fourmi; ++i) {
        const int valeurs[] = {i, x_fourmi[i], y_fourmi[i], mem_fourmi[i], xdes_fourmi[i],
                               ydes_fourmi[i], pas_fourmi[i], dir_fourmi[i], obstacle[i], perdu[i]};
        for (std::size_t k = 0; k < std::size(valeurs); ++k) {
            if (k > 0) t += '\t';
            t += std::to_string(valeurs[k]);
        }
        t += '\n';
    }
    return t;
}

}  // namespace fm
