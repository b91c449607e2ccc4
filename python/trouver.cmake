# Whether the Python module can be built: pybind11 (Debian's pybind11-dev)
# and Python's headers, found before the layers are made, since the module
# is a shared library that takes them all in: then every layer is compiled
# position-independent.
if(NOT Python_EXECUTABLE AND EXISTS /usr/bin/python3)
  # Debian's Python, whose NumPy and pandas the module and its tests use,
  # rather than whichever python3 comes first on the PATH.
  set(Python_EXECUTABLE /usr/bin/python3)
endif()
set(PYBIND11_FINDPYTHON ON)
find_package(pybind11 CONFIG QUIET)
if(pybind11_FOUND)
  set(FOURMILIERE_HAS_PYTHON ON)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # Nothing of the layers is seen from outside the module (its entry is
  # marked by pybind11): the rules' globals and calls stay direct, and
  # inlined, as in the program, rather than through the tables of a shared
  # library that another could interpose.
  set(CMAKE_CXX_VISIBILITY_PRESET hidden)
  set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
else()
  set(FOURMILIERE_HAS_PYTHON OFF)
  message(WARNING "pybind11 not found: building without the Python module")
endif()
