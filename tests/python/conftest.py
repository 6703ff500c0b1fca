"""What the module's tests share: paths, the mesh tool to compare with, and a PLY reader."""

import os
import pathlib
import subprocess

import numpy as np
import pytest

import tubesweep


# The paths are floats, as the sweep takes them, so that the tool reads from its text file the
# very points the module is given.
def helix(points=200, turns=3.0, radius=2.0, pitch=1.5):
    t = np.linspace(0.0, 2.0 * np.pi * turns, points)
    return np.c_[radius * np.cos(t), radius * np.sin(t), pitch * t / (2.0 * np.pi)].astype(np.float32)


def ring(points=40, radius=3.0):
    t = np.linspace(0.0, 2.0 * np.pi, points, endpoint=False)
    return np.c_[radius * np.cos(t), radius * np.sin(t), 0.5 * np.sin(3 * t)].astype(np.float32)


def walk(points, seed):
    """Unit steps in random directions: mitres, arcs and, where a step turns back, balls."""
    steps = np.random.default_rng(seed).normal(size=(points, 3))
    return np.cumsum(steps / np.linalg.norm(steps, axis=1)[:, None], axis=0).astype(np.float32)


@pytest.fixture(scope="session")
def tool():
    """tubesweep-mesh from the build the module came from, or TUBESWEEP_MESH."""
    built = pathlib.Path(tubesweep.__file__).resolve().parents[2] / "tubesweep-mesh"
    found = pathlib.Path(os.environ.get("TUBESWEEP_MESH", built)).resolve()
    if not found.is_file():
        pytest.fail(f"no mesh tool at {found}: set TUBESWEEP_MESH")

    def run(points, out, *options, check=True):
        """The tool's mesh of `points` in `out`; the path file is named as the module names it."""
        folder = out.parent / "path"
        folder.mkdir(exist_ok=True)
        # A list of arrays is several paths, a ">" line between them.
        with open(folder / "points", "w") as file:
            for index, path in enumerate(points if isinstance(points, list) else [points]):
                file.write(">\n" if index else "")
                np.savetxt(file, path, fmt="%.17g")
        done = subprocess.run([str(found), *options, "-o", str(out.resolve()), "points"],
                              cwd=folder, check=check, capture_output=True, text=True)
        return out if check else done

    return run


def read_ply(path):
    """positions, normals, faces and (with texcoord) texcoords of a binary PLY as the tool writes."""
    data = pathlib.Path(path).read_bytes()
    end = data.index(b"end_header\n") + len(b"end_header\n")
    header = data[:end].decode().split("\n")
    vertices = int(next(line for line in header if line.startswith("element vertex")).split()[2])
    faces = int(next(line for line in header if line.startswith("element face")).split()[2])
    uv = "property list uchar float texcoord" in header
    vertex = np.frombuffer(data, np.float32, vertices * 6, end).reshape(vertices, 6)
    record = np.dtype(
        [("n", "u1"), ("v", "<u4", 3)] + ([("m", "u1"), ("t", "<f4", 6)] if uv else [])
    )
    face = np.frombuffer(data, record, faces, end + vertex.nbytes)
    assert (face["n"] == 3).all()
    texcoords = face["t"].reshape(faces, 3, 2) if uv else None
    return vertex[:, :3], vertex[:, 3:], face["v"], texcoords
