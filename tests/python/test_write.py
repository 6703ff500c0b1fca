"""write(): every format of the tool's table, byte for byte as the tool writes it, and OUT kept
whole when a write fails."""

import os
import subprocess
import sys
import textwrap

import numpy as np
import pytest
from conftest import helix, ring

import tubesweep

VARIANTS = [
    # what, points, keywords, the tool's options
    ("plain", helix(120), {}, []),
    ("text", helix(40), {"ascii": True, "sides": 6}, ["--ascii", "--sides", "6"]),
    ("uv, closed", ring(), {"uv": True, "closed": True}, ["--uv", "--closed"]),
    ("radii, no caps", np.c_[helix(50), np.linspace(0.2, 0.5, 50, dtype=np.float32)], {"caps": False},
     ["--no-caps"]),
]


@pytest.mark.parametrize("extension", tubesweep.formats())
@pytest.mark.parametrize("what, points, keywords, options", VARIANTS, ids=[v[0] for v in VARIANTS])
def test_each_format_is_what_the_tool_writes(tmp_path, tool, extension, what, points, keywords,
                                             options):
    expected = tool(points, tmp_path / f"tool.{extension}", *options, check=False)
    out = tmp_path / f"module.{extension}"
    if expected.returncode != 0:
        # What the tool refuses (--uv where a format has none) the module refuses alike.
        with pytest.raises(ValueError, match=expected.stderr.split(": ", 1)[1].split("\n")[0]):
            tubesweep.write(out, points, **keywords)
        assert not out.exists()
        return
    tubesweep.write(str(out), points, **keywords)
    assert out.read_bytes() == (tmp_path / f"tool.{extension}").read_bytes()


def folder_listing(folder):
    return sorted(p.name for p in folder.iterdir())


@pytest.mark.parametrize("extension", tubesweep.formats())
def test_a_bad_path_leaves_the_old_file_as_it_was(tmp_path, extension):
    out = tmp_path / f"mesh.{extension}"
    tubesweep.write(out, helix(30))
    before = out.read_bytes()
    with pytest.raises(ValueError, match="fewer than two distinct points"):
        tubesweep.write(out, [[1, 2, 3]], sides=5)
    assert out.read_bytes() == before
    assert folder_listing(tmp_path) == [out.name]


def run_python(code, tmp_path):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], cwd=tmp_path, env=env,
                          capture_output=True, text=True, timeout=120)


def test_a_write_that_fails_part_way_leaves_the_old_file_and_no_temporary(tmp_path):
    # Python ignores SIGXFSZ, so a write past the file-size limit fails with EFBIG.
    done = run_python(
        """
        import resource, tubesweep, numpy as np
        t = np.linspace(0, 60, 20000)
        open("mesh.ply", "wb").write(b"old")
        resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, resource.RLIM_INFINITY))
        try:
            tubesweep.write("mesh.ply", np.c_[np.cos(t), np.sin(t), t])
        except OSError as e:
            print(e)
        """, tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("cannot write mesh.ply: File too large")
    assert (tmp_path / "mesh.ply").read_bytes() == b"old"
    assert folder_listing(tmp_path) == ["mesh.ply"]


def test_after_a_write_ctrl_c_is_pythons_own_again(tmp_path):
    done = run_python(
        """
        import os, signal, tubesweep
        tubesweep.write("mesh.stl", [[0, 0, 0], [1, 0, 0]])
        try:
            os.kill(os.getpid(), signal.SIGINT)
        except KeyboardInterrupt:
            print("KeyboardInterrupt")
        """, tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stdout == "KeyboardInterrupt\n"


@pytest.mark.parametrize("jobs", [None, 2], ids=["all cores", "2 jobs"])
@pytest.mark.parametrize("extension", tubesweep.formats())
def test_a_list_of_arrays_is_a_body_each_as_the_tool_writes_them(tmp_path, tool, extension, jobs):
    paths = [helix(60), ring() + 5, np.c_[helix(30), np.linspace(0.1, 0.3, 30)]]
    out = tmp_path / f"module.{extension}"
    tubesweep.write(out, paths, sides=8, jobs=jobs)
    expected = tool(paths, tmp_path / f"tool.{extension}", "--sides", "8")
    assert out.read_bytes() == expected.read_bytes()


def test_a_radius_array_is_refused_for_several_paths(tmp_path):
    with pytest.raises(ValueError, match="radius: one number for several paths"):
        tubesweep.write(tmp_path / "out.stl", [helix(10), helix(10)], radius=np.ones(10))
    assert not (tmp_path / "out.stl").exists()
