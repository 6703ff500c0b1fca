"""tube(): the arrays it returns are the tool's mesh, closed by index, in buffers numpy does not copy."""

import tracemalloc
import warnings

import numpy as np
import pytest
from conftest import helix, read_ply, ring, walk

import tubesweep

SHAPES = [
    # points, keywords, sides, caps
    (helix(200), {}, 32, True),
    (helix(200), {"sides": 5, "caps": False}, 5, False),
    (ring(40), {"sides": 7, "closed": True}, 7, False),
]


@pytest.mark.parametrize("points, keywords, sides, caps", SHAPES)
def test_arrays_have_the_layouts_counts_and_types(points, keywords, sides, caps):
    rings = len(points)
    positions, normals, faces = tubesweep.tube(points, **keywords)
    closed = keywords.get("closed", False)
    vertices = rings * sides + (2 if caps else 0)
    triangles = 2 * sides * (rings - (0 if closed else 1) + (1 if caps else 0))
    assert positions.shape == normals.shape == (vertices, 3)
    assert faces.shape == (triangles, 3)
    assert positions.dtype == normals.dtype == np.float32 and faces.dtype == np.uint32
    assert np.allclose(np.linalg.norm(normals, axis=1), 1, atol=1e-6)
    assert all(array.flags.c_contiguous for array in (positions, normals, faces))


def test_uv_adds_each_corners_texture_coordinates():
    *_, faces, texcoords = tubesweep.tube(helix(50), sides=6, uv=True)
    assert texcoords.shape == (len(faces), 3, 2) and texcoords.dtype == np.float32
    assert texcoords.min() >= 0 and texcoords.max() <= 1


CASES = [
    # what, points, keywords, the tool's options
    ("open with caps", helix(), {}, []),
    ("few sides, no caps, radius", helix(30), {"sides": 3, "caps": False, "radius": 0.25},
     ["--sides", "3", "--no-caps", "--radius", "0.25"]),
    ("closed loop with uv", ring(), {"closed": True, "uv": True, "sides": 9},
     ["--closed", "--uv", "--sides", "9"]),
    ("radii as a fourth column", np.c_[helix(60), np.linspace(0.1, 0.6, 60, dtype=np.float32)], {"uv": True},
     ["--uv"]),
    ("held toward up and twisted", helix(), {"up": (0, 0.5, 1), "twist": -135},
     ["--up", "0,0.5,1", "--twist", "-135"]),
    ("a twisted loop held toward an array", ring(), {"closed": True, "sides": 8, "twist": 100,
                                                     "up": np.array([1.0, 0.0, 0.0])},
     ["--closed", "--sides", "8", "--twist", "100", "--up", "1.0,0.0,0.0"]),
    # Long enough to be swept in pieces on several threads.
    ("a long walk with arcs and balls", walk(20_000, 4), {"radius": 0.2, "uv": True, "twist": 30},
     ["--radius", "0.2", "--uv", "--twist", "30"]),
    ("a long twisted loop", ring(12_000), {"closed": True, "twist": 200, "sides": 6},
     ["--closed", "--twist", "200", "--sides", "6"]),
]


@pytest.mark.parametrize("what, points, keywords, options", CASES, ids=[c[0] for c in CASES])
def test_mesh_is_the_ply_the_tool_writes_for_the_same_path(tmp_path, tool, what, points, keywords,
                                                           options):
    mesh = tubesweep.tube(points, **keywords)
    written = read_ply(tool(points, tmp_path / "tool.ply", *options))
    for got, expected in zip(mesh, written):
        np.testing.assert_array_equal(got, expected)


def test_radius_array_is_the_points_fourth_column():
    points = helix(80)
    radii = np.linspace(0.2, 0.9, 80)
    by_argument = tubesweep.tube(points, radius=radii, sides=12)
    by_column = tubesweep.tube(np.c_[points, radii], sides=12)
    for a, b in zip(by_argument, by_column):
        np.testing.assert_array_equal(a, b)


def test_each_ring_has_its_points_radius():
    # A straight path, whose rings are square to it: each ring's points lie at its radius.
    points = np.c_[np.zeros(5), np.zeros(5), np.arange(5.0)]
    radii = np.array([0.5, 1.0, 2.0, 0.25, 1.5])
    positions, _, _ = tubesweep.tube(points, radius=radii, sides=16, caps=False)
    rings = positions.reshape(5, 16, 3)
    distance = np.linalg.norm(rings[:, :, :2], axis=2)
    np.testing.assert_allclose(distance, np.repeat(radii[:, None], 16, axis=1), rtol=1e-6)
    np.testing.assert_array_equal(rings[:, :, 2], np.repeat(points[:, 2:], 16, axis=1))


def edge_counts(faces):
    """How often each directed edge occurs, and the undirected edges used by one face only."""
    directed = np.concatenate([faces[:, [0, 1]], faces[:, [1, 2]], faces[:, [2, 0]]])
    _, counts = np.unique(directed, axis=0, return_counts=True)
    undirected, uses = np.unique(np.sort(directed, axis=1), axis=0, return_counts=True)
    return counts, undirected[uses == 1], uses


@pytest.mark.parametrize("keywords", [{}, {"closed": True}], ids=["caps", "closed"])
def test_mesh_is_one_closed_solid_by_index(keywords):
    points = ring() if keywords else helix()
    positions, _, faces = tubesweep.tube(points, sides=10, **keywords)
    directed, boundary, uses = edge_counts(faces)
    # Each edge in both directions once: closed, consistently wound, every vertex used.
    assert (directed == 1).all() and (uses == 2).all() and len(boundary) == 0
    assert set(np.unique(faces)) == set(range(len(positions)))


def test_without_caps_only_the_end_rings_are_open():
    _, _, faces = tubesweep.tube(helix(20), sides=10, caps=False)
    _, boundary, uses = edge_counts(faces)
    assert len(boundary) == 2 * 10 and uses.max() == 2


def test_arrays_own_the_sweeps_buffers_without_a_copy():
    points = helix(200_000).astype(np.float64)  # taken as it is, with no conversion
    tracemalloc.start()
    try:
        positions, normals, faces = tubesweep.tube(points, sides=16, radius=0.05)
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    returned = positions.nbytes + normals.nbytes + faces.nbytes
    # numpy traces every buffer it allocates; these are the sweep's, which it only views.
    assert peak < returned / 100
    for array in (positions, normals, faces):
        assert not array.flags.owndata and type(array.base).__name__ == "PyCapsule"
        assert array.flags.writeable
    # The capsule keeps the buffer alive after the array that was handed it is gone.
    view = positions[10:20]
    expected = view.copy()
    del positions
    np.testing.assert_array_equal(view, expected)


def with_near_repeat(points):
    """A point a hair from the one before, which the sweep merges into it."""
    return np.insert(points, 10, points[9] + 1e-9, axis=0)


def closing_on_first(points):
    """A loop's first point again at its end, which a closed sweep drops."""
    return np.r_[points, points[:1]]


IN_PLACE = [
    # what, points, keywords
    ("plain", walk(3000, 5), {"radius": 0.2}),
    ("moved to the origin", walk(3000, 5) + 1000, {"radius": 0.2, "recentre": True}),
    ("a merged point", with_near_repeat(walk(3000, 5)), {"radius": 0.2}),
    ("closed on its first point", closing_on_first(ring(300)), {"closed": True}),
    ("a profile's extent", walk(3000, 5), {"radius": 0.2, "profile": [[2, 0], [0, 1], [-1, 0]]}),
]


@pytest.mark.parametrize("what, points, keywords", IN_PLACE, ids=[c[0] for c in IN_PLACE])
def test_an_array_read_in_place_gives_the_copied_points_mesh_and_is_left_as_it_was(what, points,
                                                                                   keywords):
    points = np.ascontiguousarray(points, dtype=np.float64)
    before = points.copy()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", tubesweep.TubeWarning)
        in_place = tubesweep.tube(points, **keywords)
        # A point that repeats the one before is dropped: the module copies the points row by row.
        copied = tubesweep.tube(np.insert(points, 1, points[0], axis=0), **keywords)
    for a, b in zip(in_place, copied):
        assert a.tobytes() == b.tobytes()
    np.testing.assert_array_equal(points, before)
