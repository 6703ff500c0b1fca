"""profile=: any cross-section, as the tool's --profile sweeps it, as one array or a list of loops."""

import numpy as np
import pytest
from conftest import helix, read_ply

import tubesweep

SQUARE = np.array([[1, 1], [-1, 1], [-1, -1], [1, -1]], dtype=np.float32)
HOLE = SQUARE[::-1] * 0.5  # clockwise, though either winding is taken


def profile_file(folder, loops):
    path = folder / "profile.txt"
    path.write_text("\n>\n".join("\n".join(f"{x:.9g} {y:.9g}" for x, y in loop) for loop in loops))
    return path


@pytest.mark.parametrize("loops", [[SQUARE], [SQUARE, HOLE]], ids=["square", "hollow square"])
def test_mesh_is_the_ply_the_tool_writes_for_the_same_profile(tmp_path, tool, loops):
    points = helix(60)
    mesh = tubesweep.tube(points, profile=loops if len(loops) > 1 else loops[0], radius=0.3)
    written = read_ply(tool(points, tmp_path / "tool.ply", "--radius", "0.3", "--profile",
                            str(profile_file(tmp_path, loops))))
    for got, expected in zip(mesh, written):
        np.testing.assert_array_equal(got, expected)
    # A profile file's name reads the same profile.
    by_name = tubesweep.tube(points, profile=profile_file(tmp_path, loops), radius=0.3)
    for got, expected in zip(by_name, mesh):
        np.testing.assert_array_equal(got, expected)


def test_a_hollow_pipe_has_caps_of_n_plus_2h_minus_2_triangles():
    points = np.array([[0, 0, 0], [0, 0, 1], [0, 0, 2]], dtype=np.float32)
    positions, _, faces = tubesweep.tube(points, profile=[SQUARE, HOLE])
    assert len(positions) == 3 * 8
    assert len(faces) == 2 * 2 * 8 + 2 * (8 + 2 - 2)


@pytest.mark.parametrize("profile, keywords, message", [
    ([[0, 0], [2, 2], [2, 0], [0, 1]], {}, "profile: row 2: the loop crosses itself"),
    ([SQUARE, SQUARE + 5], {}, "profile: row 4: the hole lies outside the outline"),
    ([[0, 0], [1, 0]], {}, "profile: row 0: a loop needs 3 distinct points"),
    ([[0, 0], [np.inf, 0], [0, 1]], {}, "profile: row 1: a number that is not finite"),
    (np.zeros((4, 3)), {}, "profile: expected an (N, 2) array"),
    (SQUARE, {"sides": 6}, "sides and profile both give the cross-section"),
], ids=["crossing", "hole outside", "two points", "infinite", "three columns", "with sides"])
def test_bad_profiles_raise_value_error_naming_the_row(profile, keywords, message):
    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(")", r"\)")):
        tubesweep.tube(helix(10), profile=profile, **keywords)
