#pragma once
// The part of libpng that the snapshot uses, for the WebAssembly build, where
// no libpng can be had. It writes the bytes libpng writes for that image: the
// same chunks, the rows unfiltered (libpng's choice for a palette image), the
// zlib stream at the default level cut into IDAT chunks of libpng's 8192
// bytes. The deflate is done by the page's JavaScript side, by a port of zlib
// whose output is zlib's to the byte.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#define PNG_LIBPNG_VER_STRING "1.6.39"
#define PNG_COLOR_TYPE_PALETTE 3
#define PNG_INTERLACE_NONE 0
#define PNG_COMPRESSION_TYPE_DEFAULT 0
#define PNG_FILTER_TYPE_DEFAULT 0

using png_byte = unsigned char;
using png_uint_32 = std::uint32_t;
using png_const_bytep = const png_byte*;

struct png_color {
    png_byte red, green, blue;
};

struct png_struct_def {
    std::jmp_buf saut;
    std::FILE* f = nullptr;
    png_uint_32 largeur = 0, hauteur = 0;
    int profondeur = 8, type = PNG_COLOR_TYPE_PALETTE;
    std::vector<png_color> palette;
    std::vector<png_byte> lignes;  // each row after its filter byte
    bool ok = true;
};
struct png_info_def {};
using png_structp = png_struct_def*;
using png_infop = png_info_def*;
using png_error_ptr = void (*)(png_structp, const char*);

#define png_jmpbuf(png) ((png)->saut)

png_structp png_create_write_struct(const char* version, void* erreur, png_error_ptr fe, png_error_ptr fa);
png_infop png_create_info_struct(png_structp png);
void png_destroy_write_struct(png_structp* png, png_infop* info);
void png_init_io(png_structp png, std::FILE* f);
void png_set_IHDR(png_structp png, png_infop info, png_uint_32 largeur, png_uint_32 hauteur, int profondeur,
                  int type, int entrelacement, int compression, int filtre);
void png_set_PLTE(png_structp png, png_infop info, const png_color* couleurs, int n);
void png_write_info(png_structp png, png_infop info);
void png_write_row(png_structp png, png_const_bytep ligne);
void png_write_end(png_structp png, png_infop info);
