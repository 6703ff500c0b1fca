"""The build of the module tubesweep._tubesweep: CMake's, the project's own, for setuptools."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    """Configures the project with the module alone (no tests) and builds its one target."""

    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DTUBESWEEP_BUILD_PYTHON=ON", "-DTUBESWEEP_BUILD_TESTS=OFF",
                     f"-DPython_EXECUTABLE={sys.executable}"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "_tubesweep", "--parallel",
                        str(os.cpu_count() or 1)], check=True)
        module = pathlib.Path(self.get_ext_filename(ext.name)).name
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(build / "python" / "tubesweep" / module, target)


def project_version():
    """The version CMakeLists.txt gives the project."""
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(tubesweep VERSION ([0-9.]+)", text).group(1)


setup(
    version=project_version(),
    ext_modules=[Extension("tubesweep._tubesweep", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Beside the project's build folders, not in build/, which is CMake's.
    options={"build": {"build_base": "build-setuptools"}},
)
