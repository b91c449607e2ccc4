# What `cmake --install` puts where, and the Debian package CPack makes of it
# (scripts/deb.sh): the program, its manual page and bash completion, made
# from its own declaration of its command line at build time, the desktop entry with its icon and
# AppStream metadata (with the window only), the README with the pages of
# docs/, their pictures and the worlds they show, the licence, and the Debian
# copyright file.
include(GNUInstallDirs)

set(_paquetage ${CMAKE_CURRENT_LIST_DIR})
set(_manuel ${CMAKE_BINARY_DIR}/installation/fourmiliere.1.gz)
set(_completion ${CMAKE_BINARY_DIR}/installation/fourmiliere)
# Both written by fourmiliere_documentation (program/commandes/options_documentation.cpp)
# from the command line as the program declares it. gzip -n: no name nor date
# in the file, the same bytes at every build.
add_custom_command(OUTPUT ${_manuel}
  COMMAND fourmiliere_documentation man ${PROJECT_VERSION} > fourmiliere.1
  COMMAND gzip -9nf fourmiliere.1
  DEPENDS fourmiliere_documentation
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/installation
  COMMENT "The manual page, from the program's command line")
add_custom_command(OUTPUT ${_completion}
  COMMAND fourmiliere_documentation completion > ${_completion}
  DEPENDS fourmiliere_documentation
  COMMENT "The bash completion, from the program's command line")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/installation)
add_custom_target(fourmiliere_installation ALL DEPENDS ${_manuel} ${_completion})

install(TARGETS fourmiliere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_manuel} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The pages show the worlds where the clone has them, beside docs/.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/worlds DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.png")
if(FOURMILIERE_HAS_WINDOW)
  install(FILES ${_paquetage}/org.fourmiliere.fourmiliere.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${_paquetage}/org.fourmiliere.fourmiliere.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${_paquetage}/fourmiliere.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()

# The Debian package: fourmiliere_<version>_<arch>.deb, or, built without the
# window, fourmiliere-headless for machines without a display (no SDL2); the
# two hold the same program and cannot be installed together. Each has its
# copyright file where Debian looks for it, /usr/share/doc/PACKAGE/copyright
# (machine-readable: packaging/copyright).
if(FOURMILIERE_HAS_WINDOW)
  set(CPACK_PACKAGE_NAME fourmiliere)
  set(CPACK_DEBIAN_PACKAGE_CONFLICTS fourmiliere-headless)
  set(_resume "an ant colony foraging around its nest, in a window")
else()
  set(CPACK_PACKAGE_NAME fourmiliere-headless)
  set(CPACK_DEBIAN_PACKAGE_CONFLICTS fourmiliere)
  set(_resume "an ant colony foraging around its nest, without the window")
endif()
set(CPACK_DEBIAN_PACKAGE_REPLACES ${CPACK_DEBIAN_PACKAGE_CONFLICTS})
install(FILES ${_paquetage}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "fourmiliere developers <fourmiliere@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${_resume})
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "The ants leave the nest, smell the food, remember the richest place they have\n"
  "found and hand that memory on when they touch. The screen is their world.\n"
  "Every run is a pure function of its seed, its number of ants and its keys,\n"
  "the same on every machine. Experiments sweep thousands of runs over the\n"
  "cores of a machine, GNU parallel or a Slurm cluster.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are those of the libraries the program links, as
# dpkg-shlibdeps finds them; gnuplot draws --plot.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS gnuplot-nox)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "parallel, slurm-client")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/paquets)
include(CPack)
