# The window backend (SDL2), included by the top CMakeLists.txt when SDL2 is
# found. What it shares with the page (display/commun/) is in the display
# layer it links.

set(_fenetre ${CMAKE_CURRENT_LIST_DIR})
add_library(fourmiliere_fenetre STATIC
  ${_fenetre}/fenetre.cpp
  ${_fenetre}/course.cpp
  ${_fenetre}/dessin.cpp
  ${_fenetre}/fenetre_vue.cpp
  ${_fenetre}/fenetre_temps.cpp
  ${_fenetre}/touches.cpp)
# libX11 for its handler of a lost connection (SDL loads the same library).
find_package(X11 REQUIRED)
target_link_libraries(fourmiliere_fenetre PUBLIC fourmiliere_display PRIVATE SDL2::SDL2 X11::X11)
