#pragma once
#include <string>
#include <string_view>

namespace fm {

// Unicode code point shown for each byte of the PC's code page 437.
extern const char32_t cp437_unicode[256];

// The system's texts are kept as code page 437 bytes; a terminal wants UTF-8.
std::string cp437_vers_utf8(std::string_view texte);

}  // namespace fm
