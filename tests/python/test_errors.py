"""The tool's errors and warnings as Python's, naming the argument and the row."""

import re

import numpy as np
import pytest
from conftest import helix

import tubesweep

STRAIGHT = [[0, 0, 0], [1, 0, 0], [2, 0, 0]]

BAD_POINTS = [
    # what, points, keywords, exception, message
    ("two columns", np.zeros((4, 2)), {}, ValueError,
     "points: expected an (N, 3) or (N, 4) array of numbers, not shape (4, 2)"),
    ("one dimension", [0, 1, 2], {}, ValueError, "not shape (3,)"),
    ("not numbers", [["a", "b", "c"]], {}, TypeError, "points: expected an (N, 3)"),
    ("NaN", [[0, 0, 0], [1, 0, 0], [2, np.nan, 0]], {}, ValueError,
     "points: row 2: a number that is not finite"),
    ("beyond float", [[0, 0, 0], [1e39, 0, 0]], {}, ValueError,
     "points: row 1: a number that is not finite"),
    ("one point", [[1, 2, 3]], {}, ValueError, "points: fewer than two distinct points"),
    ("no point", np.zeros((0, 3)), {}, ValueError, "points: fewer than two distinct points"),
    ("cut places with strict", [[0, 0, 0], [1, 0, 0], [0, 0, 0]], {"strict": True}, ValueError,
     "points: the tube cuts itself at 1 place; --strict writes no mesh"),
    ("closed on a line", STRAIGHT, {"closed": True}, ValueError,
     "points: a closed path needs three points that are not on one line"),
    ("radius column", [[0, 0, 0, 1], [1, 0, 0, 0]], {}, ValueError,
     "points: row 1: the radius must be positive"),
    ("radius array length", STRAIGHT, {"radius": [1, 2]}, ValueError,
     "radius: expected a number or 3 radii, one a point, not shape (2,)"),
    ("radius array value", STRAIGHT, {"radius": [1, -2, 1]}, ValueError,
     "radius: row 1: a positive number, not -2.0"),
    ("radius twice", [[0, 0, 0, 1], [1, 0, 0, 1]], {"radius": [1, 1]}, ValueError,
     "radius: the points' fourth column gives their radii already"),
    ("radius option", STRAIGHT, {"radius": 0}, ValueError,
     "radius: --radius needs a positive number, not '0'"),
    ("sides", STRAIGHT, {"sides": 2}, ValueError,
     "sides: --sides needs a whole number from 3 to 65536, not '2'"),
    ("sides not whole", STRAIGHT, {"sides": 4.5}, ValueError, "not '4.5'"),
    ("flag not a bool", STRAIGHT, {"closed": "yes"}, TypeError, "closed: True or False, not 'yes'"),
    ("up of no direction", STRAIGHT, {"up": (0, 0, 0)}, ValueError,
     "up: --up 0,0,0 points nowhere: give a direction"),
    ("up of two numbers", STRAIGHT, {"up": [0, 1]}, ValueError,
     "up: --up needs three numbers X,Y,Z, not '0,1'"),
    ("twist not finite", STRAIGHT, {"twist": float("inf")}, ValueError,
     "twist: --twist needs a number of degrees, not 'inf'"),
    ("unknown keyword", STRAIGHT, {"colour": 1}, TypeError,
     "tube() got an unexpected keyword argument 'colour'"),
    ("no text form in memory", STRAIGHT, {"ascii": True}, TypeError, "argument 'ascii'"),
]


@pytest.mark.parametrize("what, points, keywords, error, message", BAD_POINTS,
                         ids=[c[0] for c in BAD_POINTS])
def test_bad_input_raises_naming_the_argument(what, points, keywords, error, message):
    with pytest.raises(error, match=re.escape(message)):
        tubesweep.tube(points, **keywords)


BAD_FILES = [
    # what, file name, a folder made there first, keywords, exception, message
    ("unknown extension", "mesh.xyz", False, {}, ValueError,
     "cannot tell the format of {folder}/mesh.xyz: name it ."),
    ("uv in STL", "mesh.stl", False, {"uv": True}, ValueError,
     "--uv needs an OBJ, PLY or GLB output: STL has no texture coordinates"),
    ("no such folder", "missing/mesh.ply", False, {}, OSError,
     "cannot create a file in {folder}/missing"),
    ("a folder", "folder.ply", True, {}, OSError, "cannot write {folder}/folder.ply: Is a directory"),
    ("keyword", "mesh.ply", False, {"demo": True}, TypeError,
     "write() got an unexpected keyword argument 'demo'"),
]


@pytest.mark.parametrize("what, name, folder, keywords, error, message", BAD_FILES,
                         ids=[c[0] for c in BAD_FILES])
def test_bad_output_raises_the_tools_message(tmp_path, what, name, folder, keywords, error,
                                             message):
    if folder:
        (tmp_path / name).mkdir()
    with pytest.raises(error, match=re.escape(message.format(folder=tmp_path))):
        tubesweep.write(tmp_path / name, helix(10), **keywords)
    assert sorted(p.name for p in tmp_path.iterdir()) == ([name] if folder else [])


def test_warnings_name_the_row_and_do_not_flood():
    repeats = np.repeat(helix(30), 2, axis=0)
    with pytest.warns(tubesweep.TubeWarning) as caught:
        positions, _, _ = tubesweep.tube(repeats, sides=4)
    messages = [str(w.message) for w in caught]
    assert messages[0] == "points: row 1: the point repeats the one before; dropped"
    assert messages[1] == "points: row 3: the point repeats the one before; dropped"
    assert len(messages) == 11 and messages[-1].startswith("... and 20 more points that repeat")
    assert len(positions) == 30 * 4 + 2


def test_the_frame_warns_where_it_cannot_be_what_was_asked():
    rising = [[0, 0, 0], [0, 0, 2], [2, 0, 3]]
    square = [[0, 0, 0], [4, 0, 0], [4, 4, 0], [0, 4, 0]]
    with pytest.warns(tubesweep.TubeWarning) as caught:
        tubesweep.tube(rising, up=(0, 0, 1))
        tubesweep.tube(square, closed=True, sides=8, twist=100)
    assert [str(w.message) for w in caught] == [
        "points: the path runs within 1° of --up at line 1: the frame carried from the joint "
        "before is kept there",
        "points: --twist 100 on a closed loop: twisted by 90° so that with the loop's own turn of "
        "the frame (0°) the seam closes on the section turned by 90°, a multiple of 360°/8",
    ]


def test_a_warning_made_an_error_raises_it_once_the_mesh_is_made(recwarn):
    import warnings

    with warnings.catch_warnings():
        warnings.simplefilter("error", tubesweep.TubeWarning)
        with pytest.raises(tubesweep.TubeWarning, match="row 1: the point repeats"):
            tubesweep.tube([[0, 0, 0], [0, 0, 0], [1, 0, 0]])
        # The failure's own error wins over the warnings that came before it.
        with pytest.raises(ValueError, match="fewer than two distinct points"):
            tubesweep.tube([[0, 0, 0], [0, 0, 0]])
