# The Python module: the topmost layer, above the program, whose libraries it
# links; nothing includes it. build/python/ is the package as Python imports
# it: fourmiliere/ with its Python half linked from the sources and the
# C++ half, _fourmiliere, built there.
fourmiliere_couche(fourmiliere_python python python/colonie.cpp)
target_link_libraries(fourmiliere_python PUBLIC fourmiliere_program)

set(FOURMILIERE_PAQUET_PYTHON ${CMAKE_BINARY_DIR}/python/fourmiliere)
file(MAKE_DIRECTORY ${FOURMILIERE_PAQUET_PYTHON})
file(GLOB FOURMILIERE_SOURCES_PY CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/python/fourmiliere/*.py)
foreach(source IN LISTS FOURMILIERE_SOURCES_PY)
  get_filename_component(nom ${source} NAME)
  if(NOT EXISTS ${FOURMILIERE_PAQUET_PYTHON}/${nom})
    file(CREATE_LINK ${source} ${FOURMILIERE_PAQUET_PYTHON}/${nom} SYMBOLIC)
  endif()
endforeach()

pybind11_add_module(_fourmiliere python/module.cpp)
target_link_libraries(_fourmiliere PRIVATE fourmiliere_python)
set_target_properties(_fourmiliere PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${FOURMILIERE_PAQUET_PYTHON})

if(FOURMILIERE_TESTS)
  # Each file of tests its own CTest test, against the program built here.
  file(GLOB FOURMILIERE_TESTS_PY CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/python/tests/test_*.py)
  foreach(fichier IN LISTS FOURMILIERE_TESTS_PY)
    get_filename_component(nom ${fichier} NAME_WE)
    add_test(NAME python.${nom}
             COMMAND ${Python_EXECUTABLE} -m pytest -q -p no:cacheprovider ${fichier})
    set_tests_properties(python.${nom} PROPERTIES
      LABELS python
      ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;PYTHONPATH=${CMAKE_BINARY_DIR}/python;FOURMILIERE_EXE=$<TARGET_FILE:fourmiliere>;FOURMILIERE_RACINE=${CMAKE_SOURCE_DIR}")
  endforeach()
  # The example runs, its figure into the build tree.
  add_test(NAME python.exemple
           COMMAND ${Python_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/examples/distance_memoire.py
                   ${CMAKE_BINARY_DIR}/python/distance_memoire.png)
  set_tests_properties(python.exemple PROPERTIES LABELS python
    ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;PYTHONPATH=${CMAKE_BINARY_DIR}/python"
    PASS_REGULAR_EXPRESSION "^cycle,exchange_on,exchange_off\n0,")
endif()
