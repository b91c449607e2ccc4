#pragma once
// The text screen's font: 8 x 16 glyphs for the 256 bytes of code page 437,
// from GNU Unifont, turned into this table at build time. Row r of glyph c is
// police_cp437[c][r]; its high bit is the leftmost pixel.

namespace fm {

extern const unsigned char police_cp437[256][16];

}  // namespace fm
