"""Builds the lexorin package with the project's own CMake build.

The extension module and the default dictionary are built by CMake from the
project's sources (the folder above this one), exactly as `make build` builds
them, and copied into the package. Needs cmake, ninja, g++, pybind11-dev and
python3-dev, which scripts/install-deps.sh installs. LEXORIN_CMAKE_ARGS adds
arguments to the CMake configuration; LEXORIN_BUILD_DIR chooses its build
folder (default: build/cmake here, kept so that a rebuild is quick).
"""
import os
import shlex
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(HERE)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.environ.get("LEXORIN_BUILD_DIR") or os.path.join(HERE, "build", "cmake")
        configure = [
            "cmake", "-S", PROJECT, "-B", build, "-G", "Ninja",
            "-DCMAKE_BUILD_TYPE=Release", f"-DPython3_EXECUTABLE={sys.executable}",
            "-DLX_BUILD_TESTS=OFF", "-DLX_BUILD_BENCH=OFF", "-DLX_BUILD_API_CLIENT=OFF",
            "-DLX_BUILD_ZEB=OFF",
        ] + shlex.split(os.environ.get("LEXORIN_CMAKE_ARGS", ""))
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 2)
        subprocess.run(["cmake", "--build", build, "-j", jobs, "--target",
                        "lexorin_python_package"], check=True)
        package = os.path.join(build, "python", "lexorin")
        target = os.path.dirname(self.get_ext_fullpath(ext.name))
        os.makedirs(target, exist_ok=True)
        module = os.path.basename(self.get_ext_fullpath(ext.name))
        shutil.copy2(os.path.join(package, module), target)
        shutil.copy2(os.path.join(package, "default.dct"), target)


setup(
    ext_modules=[Extension("lexorin._lexorin", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
