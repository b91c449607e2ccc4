"""The build of the Python module: the project's CMake makes the C++ half,
_fourmiliere, from the same sources as the program (headless: no window),
and setuptools packs it with the Python half, python/fourmiliere/."""
import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

RACINE = pathlib.Path(__file__).resolve().parent
# What setuptools writes of its own goes there too, out of the sources.
(RACINE / "build-python").mkdir(exist_ok=True)


class ConstructionCMake(build_ext):
    def build_extension(self, ext):
        dossier = RACINE / "build-python"
        subprocess.run(
            ["cmake", "-S", str(RACINE), "-B", str(dossier), "-DCMAKE_BUILD_TYPE=Release",
             "-DFOURMILIERE_TESTS=OFF", "-DFOURMILIERE_BENCH=OFF", "-DFOURMILIERE_WINDOW=OFF",
             "-DFOURMILIERE_PYTHON=ON", f"-DPython_EXECUTABLE={sys.executable}"],
            check=True)
        parallele = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(dossier), "--target", "_fourmiliere", "--parallel", parallele],
                       check=True)
        construit = next((dossier / "python" / "fourmiliere").glob("_fourmiliere*.so"))
        cible = pathlib.Path(self.get_ext_fullpath(ext.name))
        cible.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(construit, cible)


setup(ext_modules=[Extension("fourmiliere._fourmiliere", sources=[])],
      cmdclass={"build_ext": ConstructionCMake},
      options={"build": {"build_base": "build-python/setuptools"},
               "egg_info": {"egg_base": "build-python"}})
