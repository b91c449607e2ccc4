# The commit --version prints, written into a source of the program at every
# build (by commit.cmake, only when it changed, so that nothing is rebuilt for
# it otherwise), for the desktop and the web builds alike.
set(FOURMILIERE_COMMIT_CPP ${CMAKE_BINARY_DIR}/version/commit.cpp)
set(_commande_commit ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DSORTIE=${FOURMILIERE_COMMIT_CPP}
  -P ${CMAKE_CURRENT_LIST_DIR}/commit.cmake)
# At configure time too, so that the file is there before the first build.
execute_process(COMMAND ${_commande_commit})
# A target, not the file's rule: the program's library then sees the file's
# date only, which stays as it was when the commit is the same.
add_custom_target(fourmiliere_commit COMMAND ${_commande_commit} BYPRODUCTS ${FOURMILIERE_COMMIT_CPP} VERBATIM)
list(APPEND FOURMILIERE_PROGRAMME_${FOURMILIERE_CONCERN_VERSION} ${FOURMILIERE_COMMIT_CPP})
# The library is declared further on, by the desktop's build or the web's.
cmake_language(DEFER CALL add_dependencies fourmiliere_program_${FOURMILIERE_CONCERN_VERSION} fourmiliere_commit)
