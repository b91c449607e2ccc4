// The PNG writer of the WebAssembly build (see png/png.h).
#include <png.h>

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// zlib at level 6, window 15, memory level 8, default strategy: what libpng
// asks of zlib for an unfiltered image larger than the window. The result
// goes into a buffer of the heap whose address and size are returned through
// `sortie` (two words); 0 when the deflate could not be had.
EM_JS(int, deflate_zlib, (const unsigned char* donnees, int taille, std::uint32_t* sortie), {
    // The page loads it beside itself; Node, beside the program.
    var deflate = typeof pako !== 'undefined' ? pako : null;
    try {
        // In a page without pako, `require` does not exist and throws, so the catch covers that
        // case as well as a missing module.
        if (!deflate) deflate = require(require('path').join(__dirname, 'pako_deflate.min.js'));
    } catch (e) {
        return 0;
    }
    var z = deflate.deflate(HEAPU8.subarray(donnees, donnees + taille),
                         {level: 6, windowBits: 15, memLevel: 8, strategy: 0});
    var p = _malloc(z.length);
    if (!p) return 0;
    HEAPU8.set(z, p);
    HEAPU32[sortie >> 2] = p;
    HEAPU32[(sortie >> 2) + 1] = z.length;
    return 1;
});

std::uint32_t crc_table[256];

// Gives back the running register without the final inversion, which the caller applies.
std::uint32_t crc(const unsigned char* p, std::size_t n, std::uint32_t c = 0xFFFFFFFFu) {
    // Entry 1 is nonzero once the table is built, so it tells whether that was done; entry 0 stays
    // 0 and could not.
    if (crc_table[1] == 0) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t k = i;
            for (int b = 0; b < 8; ++b) k = (k & 1) ? 0xEDB88320u ^ (k >> 1) : k >> 1;
            crc_table[i] = k;
        }
    }
    for (std::size_t i = 0; i < n; ++i) c = crc_table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c;
}

// Appends the high byte first, as PNG wants its integers: 640 becomes 0, 0, 2, 128.
void mot(std::string& s, std::uint32_t v) {
    for (int d = 24; d >= 0; d -= 8) s += static_cast<char>((v >> d) & 0xFF);
}

// Writes one chunk: length, type, data, CRC. The length counts the data alone while the CRC covers
// the type too, hence the 4 bytes skipped and the `n + 4`. An empty chunk is thus 12 bytes.
void bloc(png_structp png, const char* type, const unsigned char* donnees, std::size_t n) {
    std::string s;
    mot(s, static_cast<std::uint32_t>(n));
    s.append(type, 4);
    s.append(reinterpret_cast<const char*>(donnees), n);
    const std::uint32_t c = crc(reinterpret_cast<const unsigned char*>(s.data()) + 4, n + 4) ^ 0xFFFFFFFFu;
    mot(s, c);
    // Once a write has failed, later chunks are dropped; the failure is kept in `ok` until
    // png_write_end reports it.
    if (png->ok && std::fwrite(s.data(), 1, s.size(), png->f) != s.size()) png->ok = false;
}

}  // namespace

png_structp png_create_write_struct(const char*, void*, png_error_ptr, png_error_ptr) {
    return new png_struct_def;
}

png_infop png_create_info_struct(png_structp) { return new png_info_def; }

void png_destroy_write_struct(png_structp* png, png_infop* info) {
    if (info != nullptr) {
        // Deleting null does nothing, so a pair whose info was never made can be given here.
        delete *info;
        *info = nullptr;
    }
    if (png != nullptr) {
        delete *png;
        *png = nullptr;
    }
}

void png_init_io(png_structp png, std::FILE* f) { png->f = f; }

void png_set_IHDR(png_structp png, png_infop, png_uint_32 largeur, png_uint_32 hauteur, int profondeur, int type,
                  int, int, int) {
    png->largeur = largeur;
    png->hauteur = hauteur;
    png->profondeur = profondeur;
    png->type = type;
}

void png_set_PLTE(png_structp png, png_infop, const png_color* couleurs, int n) {
    png->palette.assign(couleurs, couleurs + n);
}

void png_write_info(png_structp png, png_infop) {
    static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (std::fwrite(signature, 1, 8, png->f) != 8) png->ok = false;
    std::string h;
    mot(h, png->largeur);
    mot(h, png->hauteur);
    h += static_cast<char>(png->profondeur);
    h += static_cast<char>(png->type);
    h.append(3, '\0');  // deflate, adaptive filtering, no interlace
    bloc(png, "IHDR", reinterpret_cast<const unsigned char*>(h.data()), h.size());
    std::string p;
    for (const png_color& c : png->palette) {
        p += static_cast<char>(c.red);
        p += static_cast<char>(c.green);
        p += static_cast<char>(c.blue);
    }
    bloc(png, "PLTE", reinterpret_cast<const unsigned char*>(p.data()), p.size());
}

// Nothing reaches the file yet: the rows pile up so that the deflate gets them in one piece. A row
// is read as `largeur` bytes, one per pixel, so png_set_IHDR must come first. A 640 x 480 picture
// gathers 641 x 480 = 307680 bytes.
void png_write_row(png_structp png, png_const_bytep ligne) {
    png->lignes.push_back(0);  // filter: none
    png->lignes.insert(png->lignes.end(), ligne, ligne + png->largeur);
}

// Compresses the gathered rows and writes the remaining chunks. It fails by jumping to `saut`, so
// the caller must have called setjmp on it and still be in that function.
void png_write_end(png_structp png, png_infop) {
    std::uint32_t z[2] = {0, 0};
    if (!deflate_zlib(png->lignes.data(), static_cast<int>(png->lignes.size()), z)) {
        std::fputs("fourmiliere: no deflate for the PNG (pako_deflate.min.js beside the program)\n", stderr);
        png->ok = false;
        // No local with a destructor is alive at this jump, nor at the one below; the caller's
        // branch frees both structs.
        std::longjmp(png->saut, 1);
    }
    const unsigned char* donnees = reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(z[0]));
    // libpng sends the stream out each time its 8192-byte buffer is full.
    constexpr std::size_t MORCEAU = 8192;
    // A stream of 20000 bytes gives chunks of 8192, 8192 and 3616.
    for (std::size_t debut = 0; debut < z[1]; debut += MORCEAU)
        bloc(png, "IDAT", donnees + debut, std::min<std::size_t>(MORCEAU, z[1] - debut));
    // The buffer came from `_malloc` on the JavaScript side and is owned here once the deflate has
    // succeeded.
    std::free(const_cast<unsigned char*>(donnees));
    bloc(png, "IEND", nullptr, 0);
    // The write failures noted so far become a libpng-style error here, which makes the caller
    // return false.
    if (!png->ok) std::longjmp(png->saut, 1);
}
