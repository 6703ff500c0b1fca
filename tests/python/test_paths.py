"""tube() on a list of arrays: a body each in one set of arrays, in input order, each body the mesh
tube() gives its path alone, the same for any number of threads."""

import re
import warnings

import numpy as np
import pytest
from conftest import helix, ring, walk

import tubesweep


PATHS = [helix(60), walk(300, 1), ring() + 5, np.c_[helix(30), np.linspace(0.1, 0.3, 30)],
         walk(5000, 2)]

VARIANTS = [
    # what, keywords
    ("plain", {"sides": 8, "radius": 0.2}),
    ("uv, no caps", {"uv": True, "caps": False, "radius": 0.2}),
    ("twisted toward up", {"up": (0, 0, 1), "twist": 90, "radius": 0.2}),
    ("profile", {"profile": [[1, 0], [0, 1], [-1, 0], [0, -1]], "radius": 0.2, "uv": True}),
]


def quietly(call, *args, **keywords):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", tubesweep.TubeWarning)
        return call(*args, **keywords)


@pytest.mark.parametrize("what, keywords", VARIANTS, ids=[v[0] for v in VARIANTS])
def test_bodies_are_each_paths_own_mesh_one_after_another(what, keywords):
    *arrays, starts = quietly(tubesweep.tube, PATHS, **keywords)
    alone = [quietly(tubesweep.tube, path, **keywords) for path in PATHS]
    assert starts.dtype == np.int64 and starts.shape == (len(PATHS) + 1, 2)
    sizes = np.array([[len(mesh[0]), len(mesh[2])] for mesh in alone])
    np.testing.assert_array_equal(starts, np.r_[[[0, 0]], np.cumsum(sizes, axis=0)])
    for body, mesh in enumerate(alone):
        (first_vertex, first_face), (end_vertex, end_face) = starts[body], starts[body + 1]
        positions, normals, faces, *texcoords = (
            array[first_vertex:end_vertex] if index < 2 else array[first_face:end_face]
            for index, array in enumerate(arrays))
        np.testing.assert_array_equal(positions, mesh[0])
        np.testing.assert_array_equal(normals, mesh[1])
        # Faces index the whole vertex array.
        np.testing.assert_array_equal(faces, mesh[2] + np.uint32(first_vertex))
        for got, expected in zip(texcoords, mesh[3:]):
            np.testing.assert_array_equal(got, expected)


@pytest.mark.parametrize("points", [PATHS, walk(20_000, 3)], ids=["several paths", "one long path"])
def test_any_number_of_threads_gives_the_same_bytes(points):
    expected = quietly(tubesweep.tube, points, radius=0.2, uv=True)
    for jobs in (1, 2, 7):
        got = quietly(tubesweep.tube, points, radius=0.2, uv=True, jobs=jobs)
        assert len(got) == len(expected)
        for a, b in zip(got, expected):
            assert a.dtype == b.dtype and a.shape == b.shape and a.tobytes() == b.tobytes()


def test_one_path_in_a_list_is_a_single_body():
    *arrays, starts = tubesweep.tube([helix(40)], sides=6)
    assert len(arrays) == 3
    np.testing.assert_array_equal(starts, [[0, 0], [len(arrays[0]), len(arrays[2])]])


BAD = [
    # what, paths, keywords, exception, message
    ("too few points", [helix(10), helix(10), [[1, 2, 3]]], {}, ValueError,
     "points[2]: fewer than two distinct points"),
    ("not finite", [helix(10), [[0, 0, 0], [1, np.nan, 0]]], {}, ValueError,
     "points[1]: row 1: a number that is not finite"),
    ("two columns", [np.zeros((3, 2))], {}, ValueError,
     "points[0]: expected an (N, 3) or (N, 4) array of numbers, not shape (3, 2)"),
    # All are read before any is made ready, yet the first path that fails is the one named.
    ("a bad path before one that cannot be read", [helix(10), [[1, 2, 3]], np.zeros((3, 2))], {},
     ValueError, "points[1]: fewer than two distinct points"),
    ("strict", [helix(10), [[0, 0, 0], [1, 0, 0], [0, 0, 0]]], {"strict": True}, ValueError,
     "points[1]: the tube cuts itself at 1 place; --strict writes no mesh"),
    ("a radius array", [helix(10), helix(10)], {"radius": np.ones(10)}, ValueError,
     "radius: one number for several paths"),
    ("report", [helix(10), helix(10)], {"report": "cuts.tsv"}, ValueError,
     "--report takes one path"),
    ("recentre", [helix(10), helix(10)], {"recentre": True}, ValueError,
     "--recentre takes one path"),
    ("no jobs", [helix(10)], {"jobs": 0}, ValueError,
     "jobs: --jobs needs a whole number from 1 to 1024, not '0'"),
]


@pytest.mark.parametrize("what, paths, keywords, error, message", BAD, ids=[b[0] for b in BAD])
def test_errors_name_the_path(what, paths, keywords, error, message):
    with pytest.raises(error, match=re.escape(message)):
        tubesweep.tube(paths, **keywords)


def test_warnings_name_the_path_and_come_in_input_order():
    repeating = np.array([[0, 0, 0], [0, 0, 0], [1, 0, 0]], dtype=float)
    turning_back = np.array([[0, 0, 0], [1, 0, 0], [0, 0, 0]], dtype=float)
    # Warned of once it is made ready, which is after every path is read.
    nearly_repeating = np.array([[0, 0, 0], [1, 0, 0], [1 + 1e-6, 0, 0], [2, 0, 0]])
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        tubesweep.tube([helix(10), nearly_repeating, repeating, turning_back, repeating], jobs=3)
    messages = [str(w.message) for w in caught]
    assert messages[0].startswith("points[1]: segments far shorter than the radius")
    assert messages[1:3] == ["points[2]: row 1: the point repeats the one before; dropped",
                             "points[4]: row 1: the point repeats the one before; dropped"]
    assert messages[3].startswith("points[3]: row 1: the joint is too sharp")
