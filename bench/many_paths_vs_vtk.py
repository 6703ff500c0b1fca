#!/usr/bin/env python3
"""tubesweep-mesh beside VTK's vtkTubeFilter on 20,000 paths of 100 points, to binary STL and PLY.

Both write the same seeded paths with the same sides and radius to the same folder: in memory
(/dev/shm), where the disk is out of the ratio, and on the build's disk, where the disk is the
floor. The floor is dd writing as many bytes as the tool's file to the same place. Each run is a
process of its own, timed from its start to its exit, its peak memory its maximum resident set
(wait4). VTK starts from the paths in numpy arrays, its best case; the tool reads them from a
text file, and its time counts its start and the reading, VTK's only its filter and writer.
Both start through GNU time, which reports their peak. The table goes into the build folder, or
with --update into bench/RESULTS.md and the README.
"""

import argparse
import json
import os
import pathlib
import platform
import statistics
import subprocess
import sys
import tempfile
import time

from marked_block import replace_between_markers

ROOT = pathlib.Path(__file__).resolve().parents[1]
BEGIN, END = "<!-- many-paths-bench:begin -->", "<!-- many-paths-bench:end -->"
HEADING = "Many paths: tubesweep-mesh and VTK's vtkTubeFilter"
PATHS, POINTS, SIDES, RADIUS = 20_000, 100, 8, 0.02
SPEED_GOAL, MEMORY_GOAL = 10, 100e6  # times faster than VTK on all cores; peak bytes
FORMATS = ("stl", "ply")


def paths(count=PATHS, points=POINTS):
    """Seeded smooth random curves in a 60-unit box: each step 0.1 long, turning a little."""
    import numpy as np

    rng = np.random.default_rng(20)
    curves = np.empty((count, points, 3))
    curves[:, 0] = rng.uniform(0, 60, size=(count, 3))
    direction = rng.normal(size=(count, 3))
    for i in range(1, points):
        direction /= np.linalg.norm(direction, axis=1, keepdims=True)
        curves[:, i] = curves[:, i - 1] + 0.1 * direction
        direction += rng.normal(scale=0.1, size=(count, 3))
    return curves


def write_path_file(path):
    """The curves as the tool reads them: a point a line, a line holding > between paths."""
    import numpy as np

    with open(path, "w") as f:
        for curve in paths():
            f.write(">\n")
            np.savetxt(f, curve, fmt="%.9g")


def vtk_worker(fmt, out):
    """One VTK run in this process: sweep, triangulate where the writer needs it, write, flush."""
    from vtk_tubes import tube_filter

    from vtkmodules.vtkFiltersCore import vtkTriangleFilter
    from vtkmodules.vtkIOGeometry import vtkSTLWriter
    from vtkmodules.vtkIOPLY import vtkPLYWriter

    arrays = list(paths())
    start = time.perf_counter()
    tube = tube_filter(arrays, RADIUS, SIDES)
    if fmt == "stl":
        writer = vtkSTLWriter()  # it splits the filter's triangle strips itself
        writer.SetInputConnection(tube.GetOutputPort())
    else:
        triangles = vtkTriangleFilter()  # its PLY writer skips strips
        triangles.SetInputConnection(tube.GetOutputPort())
        writer = vtkPLYWriter()
        writer.SetInputConnection(triangles.GetOutputPort())
    writer.SetFileName(out)
    writer.SetFileTypeToBinary()
    writer.Write()
    with open(out, "rb+") as f:  # as durable as the tool's file, which it flushes
        os.fsync(f.fileno())
    print(json.dumps({"seconds": time.perf_counter() - start}))


def run(command):
    """A child process's wall-clock seconds, peak resident bytes and standard output. It starts
    through GNU time, which reports the peak: a child forked from this interpreter would count
    the interpreter's own pages, which it holds until it runs the program, as its peak."""
    with tempfile.NamedTemporaryFile(mode="r") as peak:
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name, *command],
                              capture_output=True)
        seconds = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit(f"{command[0]} failed ({done.returncode}): {done.stderr.decode()[-2000:]}")
        return seconds, int(peak.read().split()[-1]) * 1024, done.stdout


def median_run(command, repetitions, out, own_time=False):
    """Median seconds, largest peak and the file's bytes; with own_time the seconds the child
    reports, which leave out its start-up."""
    runs = []
    for _ in range(repetitions):
        wall, peak, printed = run(command)
        runs.append((json.loads(printed)["seconds"] if own_time else wall, peak))
        size = os.path.getsize(out)
        os.remove(out)
    return statistics.median(s for s, _ in runs), max(m for _, m in runs), size


def measure(tool, folder, path_file, repetitions, cores):
    """Every figure of the table: per format and place, each subject's time, memory and bytes."""
    results, scaling = {}, {}
    places = {"memory": pathlib.Path("/dev/shm"), "disk": folder}
    for place, where in places.items():
        scratch = pathlib.Path(tempfile.mkdtemp(prefix="many-paths-", dir=where))
        try:
            for fmt in FORMATS:
                out = str(scratch / f"tubes.{fmt}")
                row = {}
                mesh = [tool, "--sides", str(SIDES), "--radius", str(RADIUS), "-o", out]
                row["tubesweep-mesh"] = median_run(
                    [*mesh, "--jobs", str(cores), str(path_file)], repetitions, out)
                size = row["tubesweep-mesh"][2]
                row["dd"] = median_run(
                    ["dd", "if=/dev/zero", f"of={out}", "bs=4M", f"count={size}",
                     "iflag=count_bytes", "conv=fdatasync", "status=none"], repetitions, out)
                vtk = [sys.executable, __file__, "--vtk-worker", fmt, out]
                # As many runs as the tool's: VTK's time varies by a third from one to the next.
                row["vtkTubeFilter"] = median_run(vtk, repetitions, out, True)
                results[(fmt, place)] = row
                if place == "memory" and fmt == "stl":
                    for jobs in sorted({1, 2, 4, 8, cores}):
                        if jobs <= cores:
                            scaling[jobs] = median_run(
                                [*mesh, "--jobs", str(jobs), str(path_file)], repetitions, out)
        finally:
            for leftover in scratch.iterdir():
                leftover.unlink()
            scratch.rmdir()
    return results, scaling


def seconds(value):
    return f"{value:.2f} s"


def mb(value):
    return f"{value / 1e6:.0f} MB"


def table(results, scaling, repetitions, cores):
    from vtkmodules.vtkCommonCore import vtkVersion

    lines = [
        f"Machine: {platform.processor() or platform.machine()}, {cores} cores, shared with other "
        f"work while measured; VTK {vtkVersion.GetVTKVersion()}. {PATHS:,} paths of {POINTS} "
        f"points, {SIDES} sides, radius {RADIUS}, caps. Time: median of {repetitions} runs, "
        "from start to exit (VTK: from its arrays to its flushed file); memory: the largest "
        "peak resident set (VTK's includes Python and the paths' arrays).",
        "",
        "| format | written to | subject | time | peak memory | bytes | VTK's time / this | goal |",
        "|---|---|---|---:|---:|---:|---:|---|",
    ]
    for (fmt, place), row in results.items():
        vtk_seconds = row["vtkTubeFilter"][0]
        for subject, (time_s, peak, size) in row.items():
            ratio = f"{vtk_seconds / time_s:.1f}x"
            goal = ""
            if subject == "tubesweep-mesh" and place == "memory":
                met = vtk_seconds / time_s >= SPEED_GOAL and peak < MEMORY_GOAL
                goal = (f"≥ {SPEED_GOAL}x and < {mb(MEMORY_GOAL)}: "
                        f"{'met' if met else 'NOT met'}")
            shown_peak = "—" if subject == "dd" else mb(peak)
            lines.append(f"| {fmt.upper()} | {place} | {subject} | {seconds(time_s)} | "
                         f"{shown_peak} | {mb(size)} | {ratio} | {goal} |")
    lines += ["", "Scaling, binary STL to memory:", "",
              "| `--jobs` | time | peak memory | speed-up over 1 |", "|---:|---:|---:|---:|"]
    for jobs, (time_s, peak, _) in scaling.items():
        lines.append(f"| {jobs} | {seconds(time_s)} | {mb(peak)} | "
                     f"{scaling[1][0] / time_s:.1f}x |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--vtk-worker", nargs=2, metavar=("FORMAT", "OUT"),
                        help=argparse.SUPPRESS)
    parser.add_argument("--tool", type=pathlib.Path,
                        default=ROOT / "build-bench" / "tubesweep-mesh")
    parser.add_argument("--update", action="store_true", help="write into bench/RESULTS.md")
    parser.add_argument("--output", type=pathlib.Path,
                        default=ROOT / "build-bench" / "bench" / "results" / "many-paths.md")
    parser.add_argument("--repetitions", type=int, default=3)
    args = parser.parse_args()
    if args.vtk_worker:
        vtk_worker(*args.vtk_worker)
        return
    cores = os.cpu_count()
    folder = args.output.parent
    folder.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(dir="/dev/shm") as inputs:
        path_file = pathlib.Path(inputs) / "paths.txt"
        write_path_file(path_file)
        results, scaling = measure(str(args.tool), folder, path_file, args.repetitions, cores)
    text = table(results, scaling, args.repetitions, cores)
    print(text, end="")
    if args.update:
        for committed in (ROOT / "bench" / "RESULTS.md", ROOT / "README.md"):
            replace_between_markers(committed, BEGIN, END, HEADING, text)
    else:
        args.output.write_text(text)


if __name__ == "__main__":
    main()
