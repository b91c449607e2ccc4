# What the window and the page share (display/commun/), in the display layer
# of both the desktop and the WebAssembly builds: no SDL and no browser here.
# The text screen's font is GNU Unifont, turned into a C++ table of the 256
# code page 437 glyphs at build time: nothing is read at run time.
# Sets FOURMILIERE_SOURCES_COMMUNES, the glyph table among them.

set(FOURMILIERE_UNIFONT "/usr/share/unifont/unifont.hex" CACHE FILEPATH
    "GNU Unifont in .hex form, for the text screen's glyphs")
if(NOT EXISTS "${FOURMILIERE_UNIFONT}")
  message(FATAL_ERROR
    "${FOURMILIERE_UNIFONT} not found: install the Debian package unifont, or set "
    "FOURMILIERE_UNIFONT to a unifont.hex")
endif()

set(_commun ${CMAKE_CURRENT_LIST_DIR})
set(_genere ${CMAKE_BINARY_DIR}/genere)
set(_police ${_genere}/police_cp437.cpp)
if(EMSCRIPTEN)
  # Emscripten only makes programs for the browser and Node: the generator
  # is compiled for this machine.
  find_program(FOURMILIERE_CXX_HOTE NAMES c++ g++ clang++ REQUIRED)
  set(_generateur ${_genere}/generer_police)
  set(_sources_police ${_commun}/generer_police.cpp ${CMAKE_SOURCE_DIR}/platform/cp437.cpp)
  add_custom_command(
    OUTPUT ${_generateur}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_genere}
    COMMAND ${FOURMILIERE_CXX_HOTE} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR} ${_sources_police} -o ${_generateur}
    DEPENDS ${_sources_police}
    COMMENT "The glyph generator, for this machine"
    VERBATIM)
else()
  add_executable(fourmiliere_police ${_commun}/generer_police.cpp)
  target_link_libraries(fourmiliere_police PRIVATE fourmiliere_platform)
  set(_generateur fourmiliere_police)
endif()
add_custom_command(
  OUTPUT ${_police}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_genere}
  COMMAND ${_generateur} ${FOURMILIERE_UNIFONT} ${_police}
  DEPENDS ${_generateur} ${FOURMILIERE_UNIFONT}
  COMMENT "Code page 437 glyphs from ${FOURMILIERE_UNIFONT}"
  VERBATIM)

set(FOURMILIERE_SOURCES_COMMUNES
  ${_commun}/titre.cpp
  ${_commun}/cadence.cpp
  ${_commun}/clavier.cpp
  ${_commun}/editeur_ligne.cpp
  ${_commun}/ligne_ecran.cpp
  ${_commun}/aide.cpp
  ${_commun}/legende.cpp
  ${_commun}/panneau.cpp
  ${_commun}/calque.cpp
  ${_commun}/vue.cpp
  ${_commun}/agencement.cpp
  ${_commun}/ligne_etat.cpp
  ${_commun}/petite_police.cpp
  ${_commun}/passages.cpp
  ${_commun}/marque.cpp
  ${_commun}/interaction.cpp
  ${_police})
