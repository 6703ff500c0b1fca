#!/usr/bin/env python3
"""tubesweep.tube() beside VTK's vtkTubeFilter on the same numpy arrays: time and peak memory.

Each measurement runs in a fresh interpreter, which reports the peak of its resident set
(ru_maxrss) over the call less its resident set before it: tracemalloc would not see VTK's
C++ memory. The table goes into the build folder, or with --update into bench/RESULTS.md.
"""

import argparse
import json
import os
import pathlib
import platform
import resource
import statistics
import subprocess
import sys
import time

from marked_block import replace_between_markers

ROOT = pathlib.Path(__file__).resolve().parents[1]
BEGIN, END = "<!-- python-bench:begin -->", "<!-- python-bench:end -->"
SIDES = 16
RADIUS = 0.05
# Paths and points a path; the goals: tubesweep at least this many times faster, and using this
# many times less memory beyond the arrays it returns.
CASES = {"1 path of 1,000,000 points": (1, 1_000_000), "10,000 paths of 100 points": (10_000, 100)}
SPEED_GOAL, MEMORY_GOAL = 10, 20


def paths(count, points):
    """Helices side by side, far enough apart and finely enough sampled that no joint warns."""
    import numpy as np

    turns = points / 1000 if count == 1 else 2
    t = np.linspace(0, 2 * np.pi * turns, points)
    size = 10.0 if count == 1 else 1.0
    one = np.c_[size * np.cos(t), size * np.sin(t), t / (2 * np.pi)]
    side = int(np.ceil(np.sqrt(count)))
    return [one + (3 * (i % side), 3 * (i // side), 0) for i in range(count)]


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def sweep_tubesweep(arrays):
    """Several paths in one call, a body each, as VTK's filter gets them."""
    import tubesweep

    mesh = tubesweep.tube(arrays if len(arrays) > 1 else arrays[0], radius=RADIUS, sides=SIDES)
    return mesh, sum(array.nbytes for array in mesh)


def sweep_vtk(arrays):
    """One polydata of every path, as VTK's filter takes them best: one run for all."""
    from vtk_tubes import tube_filter

    output = tube_filter(arrays, RADIUS, SIDES).GetOutput()
    arrays_out = [output.GetPoints().GetData(), output.GetPointData().GetNormals(),
                  output.GetStrips().GetConnectivityArray(), output.GetStrips().GetOffsetsArray(),
                  output.GetPolys().GetConnectivityArray(), output.GetPolys().GetOffsetsArray()]
    returned = sum(a.GetNumberOfValues() * a.GetDataTypeSize() for a in arrays_out if a)
    return output, returned


SWEEPS = {"tubesweep": sweep_tubesweep, "vtkTubeFilter": sweep_vtk}


def worker(case, library):
    """One measurement in this interpreter, printed as JSON."""
    arrays = paths(*CASES[case])
    sweep = SWEEPS[library]
    sweep(paths(1, 100))  # loads the modules, so that their own memory is not counted
    before = resident_bytes()
    start = time.perf_counter()
    result, returned = sweep(arrays)
    seconds = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
    del result
    print(json.dumps({"seconds": seconds, "growth": peak - before, "returned": returned}))


def measure(case, library, repetitions):
    env = dict(os.environ)
    runs = []
    for _ in range(repetitions):
        done = subprocess.run([sys.executable, __file__, "--worker", case, library], env=env,
                              capture_output=True, text=True, check=True)
        runs.append(json.loads(done.stdout))
    return {"seconds": statistics.median(r["seconds"] for r in runs),
            "growth": max(r["growth"] for r in runs), "returned": runs[0]["returned"]}


def mb(value):
    return f"{value / 1e6:.1f} MB"


def table(results, repetitions):
    import numpy
    import tubesweep
    from vtkmodules.vtkCommonCore import vtkVersion

    lines = [
        f"Machine: {platform.processor() or platform.machine()}, {os.cpu_count()} cores, shared "
        f"and loaded by other work while measured; Python {platform.python_version()}, numpy "
        f"{numpy.__version__}, VTK {vtkVersion.GetVTKVersion()}; {SIDES} sides, caps, radius "
        f"{RADIUS}. Time: median of {repetitions} runs, each in a fresh interpreter; memory: the "
        "largest growth of the resident set over the call (ru_maxrss), less what each returns.",
        "",
        "| case | library | time | returned | memory beyond it | faster | less memory | goal |",
        "|---|---|---:|---:|---:|---:|---:|---|",
    ]
    for case, by_library in results.items():
        ours, theirs = by_library["tubesweep"], by_library["vtkTubeFilter"]
        beyond = {name: max(r["growth"] - r["returned"], 0) for name, r in by_library.items()}
        speed = theirs["seconds"] / ours["seconds"]
        memory = beyond["vtkTubeFilter"] / max(beyond["tubesweep"], 1)
        met = "met" if speed >= SPEED_GOAL and memory >= MEMORY_GOAL else "NOT met"
        for name, r in by_library.items():
            ratios = (f"{speed:.1f}x | {memory:.1f}x | {SPEED_GOAL}x, {MEMORY_GOAL}x: {met}"
                      if name == "tubesweep" else " | | ")
            lines.append(f"| {case} | {name} | {r['seconds'] * 1e3:.0f} ms | {mb(r['returned'])} | "
                         f"{mb(beyond[name])} | {ratios} |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--worker", nargs=2, metavar=("CASE", "LIBRARY"), help=argparse.SUPPRESS)
    parser.add_argument("--update", action="store_true", help="write into bench/RESULTS.md")
    parser.add_argument("--output", type=pathlib.Path,
                        default=ROOT / "build-bench" / "bench" / "results" / "python.md")
    parser.add_argument("--repetitions", type=int, default=3)
    args = parser.parse_args()
    if args.worker:
        worker(*args.worker)
        return
    results = {case: {name: measure(case, name, args.repetitions) for name in SWEEPS}
               for case in CASES}
    text = table(results, args.repetitions)
    print(text, end="")
    if args.update:
        replace_between_markers(ROOT / "bench" / "RESULTS.md", BEGIN, END,
                                "Python: tubesweep.tube() and VTK's vtkTubeFilter", text)
    else:
        args.output.parent.mkdir(parents=True, exist_ok=True)
        args.output.write_text(text)


if __name__ == "__main__":
    main()
