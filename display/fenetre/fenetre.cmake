# The window backend (SDL2), included by the top CMakeLists.txt when SDL2 is
# found. The text screen's font is GNU Unifont, turned into a C++ table of
# the 256 code page 437 glyphs at build time: nothing is read at run time.

set(FOURMILIERE_UNIFONT "/usr/share/unifont/unifont.hex" CACHE FILEPATH
    "GNU Unifont in .hex form, for the text screen's glyphs")
if(NOT EXISTS "${FOURMILIERE_UNIFONT}")
  message(FATAL_ERROR
    "${FOURMILIERE_UNIFONT} not found: install the Debian package unifont, set "
    "FOURMILIERE_UNIFONT to a unifont.hex, or configure with -DFOURMILIERE_WINDOW=OFF")
endif()

set(_fenetre ${CMAKE_CURRENT_LIST_DIR})

# Host tool: unifont.hex -> police_cp437.cpp.
add_executable(fourmiliere_police ${_fenetre}/generer_police.cpp)
target_link_libraries(fourmiliere_police PRIVATE fourmiliere_display)

set(_police ${CMAKE_BINARY_DIR}/genere/police_cp437.cpp)
add_custom_command(
  OUTPUT ${_police}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/genere
  COMMAND fourmiliere_police ${FOURMILIERE_UNIFONT} ${_police}
  DEPENDS fourmiliere_police ${FOURMILIERE_UNIFONT}
  COMMENT "Code page 437 glyphs from ${FOURMILIERE_UNIFONT}"
  VERBATIM)

add_library(fourmiliere_fenetre STATIC
  ${_fenetre}/fenetre.cpp
  ${_fenetre}/saisie.cpp
  ${_fenetre}/course.cpp
  ${_fenetre}/dessin.cpp
  ${_fenetre}/titre.cpp
  ${_fenetre}/aide.cpp
  ${_fenetre}/cadence.cpp
  ${_fenetre}/editeur_ligne.cpp
  ${_fenetre}/clavier.cpp
  ${_fenetre}/panneau.cpp
  ${_fenetre}/calque.cpp
  ${_fenetre}/vue.cpp
  ${_fenetre}/fenetre_vue.cpp
  ${_police})
# libX11 for its handler of a lost connection (SDL loads the same library).
find_package(X11 REQUIRED)
target_link_libraries(fourmiliere_fenetre PUBLIC fourmiliere_display PRIVATE SDL2::SDL2 X11::X11)
