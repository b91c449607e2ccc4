# The WebAssembly build (emcmake cmake, from ./web.sh), included by the top
# CMakeLists.txt instead of the desktop's displays and program:
#   fourmiliere.js   the desktop's program under Node, headless runs only;
#   page.js          the browser page, with the web display (index.html);
# both from the same layers as the desktop.

set(_web ${CMAKE_CURRENT_LIST_DIR})
set(FOURMILIERE_SORTIE_WEB ${CMAKE_BINARY_DIR} CACHE PATH
    "Where the page and the Node program go (build-web/ from ./web.sh)")
file(MAKE_DIRECTORY ${FOURMILIERE_SORTIE_WEB})

# Headless under Node: the window stands absent, as on a desktop without SDL2.
add_library(fourmiliere_fenetre STATIC ${CMAKE_SOURCE_DIR}/display/fenetre_absente.cpp)
target_link_libraries(fourmiliere_fenetre PUBLIC fourmiliere_display)

# Each concern's stand-ins for what this build lacks, in the concern's own
# web/ folder: the PNG writer and the refused movie (sorties), standard input
# through Node and the refused world (rejeu), the refused experiment.
set(FOURMILIERE_PROGRAMME_WEB_sorties
  program/sorties/web/png_web.cpp
  program/sorties/web/film_web.cpp)
set(FOURMILIERE_PROGRAMME_WEB_rejeu
  program/rejeu/web/entree_node.cpp
  program/rejeu/web/monde_web.cpp)
set(FOURMILIERE_PROGRAMME_WEB_experience
  program/experience/web/experience_web.cpp)
fourmiliere_programme(WEB)
# libpng's place is taken by the writer of program/sorties/web, the snapshot's
# alone (its <png.h>); giflib has none (no --movie): the movie that stands in
# leaves the encoder's fields unused.
target_include_directories(fourmiliere_program_sorties PRIVATE ${CMAKE_SOURCE_DIR}/program/sorties/web/png)
set_source_files_properties(${CMAKE_SOURCE_DIR}/program/sorties/web/film_web.cpp PROPERTIES
  COMPILE_OPTIONS -Wno-unused-private-field)
# No experiment either, which starts processes (and orders its keys by a
# comparison of strings that Emscripten's C++ library lacks): the key's
# comparison goes unused, and is left undefined without a word.
foreach(_concern IN LISTS FOURMILIERE_CIBLES_PROGRAMME)
  target_compile_options(${_concern} PUBLIC -Wno-defaulted-function-deleted)
endforeach()
foreach(_concern IN LISTS FOURMILIERE_CIBLES_PROGRAMME)
  target_compile_definitions(${_concern} PUBLIC FOURMILIERE_VERSION="${PROJECT_VERSION}")
endforeach()
# CLI11 is headers only, the machine's: seen through a folder of its own, so
# that none of the machine's other headers come in place of Emscripten's.
set(FOURMILIERE_CLI11 "/usr/include/CLI" CACHE PATH "CLI11's headers (Debian package libcli11-dev)")
if(NOT EXISTS "${FOURMILIERE_CLI11}/CLI.hpp")
  message(FATAL_ERROR "${FOURMILIERE_CLI11}/CLI.hpp not found: install the Debian package libcli11-dev")
endif()
set(_cli11 ${CMAKE_BINARY_DIR}/cli11)
file(MAKE_DIRECTORY ${_cli11})
if(NOT EXISTS ${_cli11}/CLI)
  file(CREATE_LINK ${FOURMILIERE_CLI11} ${_cli11}/CLI SYMBOLIC)
endif()
foreach(_concern IN LISTS FOURMILIERE_CIBLES_PROGRAMME)
  target_include_directories(${_concern} SYSTEM PRIVATE ${_cli11})
endforeach()

add_executable(fourmiliere program/main.cpp program/web/terminal_node.cpp)
target_link_libraries(fourmiliere PRIVATE fourmiliere_program)
# The real files of the machine, the wasm read at once (Node's loader would
# try to fetch it by its path), and the exit status of main for the process.
target_link_options(fourmiliere PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
  -sEXIT_RUNTIME=1)
set_target_properties(fourmiliere PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${FOURMILIERE_SORTIE_WEB})

# The deflate of the PNG writer, beside the program.
set(FOURMILIERE_PAKO "/usr/share/nodejs/pako/dist/pako_deflate.min.js" CACHE FILEPATH
    "zlib's deflate for JavaScript (Debian package node-pako)")
if(NOT EXISTS "${FOURMILIERE_PAKO}")
  message(FATAL_ERROR "${FOURMILIERE_PAKO} not found: install the Debian package node-pako")
endif()
add_custom_command(TARGET fourmiliere POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${FOURMILIERE_PAKO} ${FOURMILIERE_SORTIE_WEB}/pako_deflate.min.js
  VERBATIM)

# The page's display; what it shares with the window is in the display layer.
add_library(fourmiliere_web STATIC ${_web}/affichage_web.cpp ${_web}/page_evenements.cpp ${_web}/page_image.cpp
  ${_web}/pont_js.cpp ${_web}/lien_web.cpp)
target_link_libraries(fourmiliere_web PUBLIC fourmiliere_display)

add_executable(page program/web/page.cpp program/web/adresse.cpp)
# The page's program, above every concern of program/, sees its own folder.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/couches/program/web/program)
if(NOT EXISTS ${CMAKE_BINARY_DIR}/couches/program/web/program/web)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/program/web ${CMAKE_BINARY_DIR}/couches/program/web/program/web SYMBOLIC)
endif()
target_include_directories(page PRIVATE ${CMAKE_BINARY_DIR}/couches/program/web)
target_link_libraries(page PRIVATE fourmiliere_simulation fourmiliere_web fourmiliere_program)
# The colony waits for keys and yields at the end of cycles in the middle of
# its loops: Asyncify lets those waits return to the browser.
target_link_options(page PRIVATE -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sEXPORTED_RUNTIME_METHODS=[HEAPU8] -sEXIT_RUNTIME=1)
set_target_properties(page PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${FOURMILIERE_SORTIE_WEB})
foreach(_f index.html interface.js page.css)
  configure_file(${_web}/${_f} ${FOURMILIERE_SORTIE_WEB}/${_f} COPYONLY)
endforeach()
# What the page loads, also precompressed beside it (gzip -n: the same bytes
# every build), for ./web.sh and any static host that serves NAME.gz with
# Content-Encoding: gzip.
find_program(FOURMILIERE_GZIP gzip REQUIRED)
set(_compresses)
foreach(_f index.html interface.js page.css page.js page.wasm pako_deflate.min.js)
  list(APPEND _compresses ${FOURMILIERE_SORTIE_WEB}/${_f}.gz)
endforeach()
add_custom_command(OUTPUT ${_compresses}
  COMMAND ${FOURMILIERE_GZIP} -9 -n -k -f index.html interface.js page.css page.js page.wasm pako_deflate.min.js
  WORKING_DIRECTORY ${FOURMILIERE_SORTIE_WEB}
  DEPENDS page fourmiliere ${_web}/index.html ${_web}/interface.js ${_web}/page.css
  COMMENT "The page's files precompressed"
  VERBATIM)
add_custom_target(page_compressee ALL DEPENDS ${_compresses})

# FinProgramme and FenetreFermee unwind to the entry: C++ exceptions on, in
# every part. The step functions call each other across files: link-time
# optimisation lets them inline, as on the desktop. The heap grows with the
# number of ants.
foreach(_cible fourmiliere_platform fourmiliere_colony fourmiliere_communication fourmiliere_decision
               fourmiliere_simulation fourmiliere_display fourmiliere_fenetre ${FOURMILIERE_CIBLES_PROGRAMME}
               fourmiliere_web fourmiliere page)
  target_compile_options(${_cible} PRIVATE -fexceptions $<$<CONFIG:Release>:-flto>)
endforeach()
foreach(_cible fourmiliere page)
  target_link_options(${_cible} PRIVATE -fexceptions -sALLOW_MEMORY_GROWTH=1 $<$<CONFIG:Release>:-flto>)
endforeach()
