#!/usr/bin/env python3
"""Turns the benchmarks' JSON into one table: tubesweep beside its peer, floor or budget."""
import argparse
import json
import os
import platform
import re
import sys

MS = 1e6  # nanoseconds

# (subject, tubesweep's benchmark, the reference: a benchmark's name or a budget in ns,
#  what the reference is, goal for the ratio or None). Math rows are made for every operation
# the math program measures beside glm.
ROWS = [
    ("sweep: set, 300-point spiral x 101-point circle, into fresh memory",
     "sweep/set, fresh memory", 1 * MS, "1 ms", 0.5),
    ("sweep: set, the same, over the last sweep, freed memory returned at once",
     "sweep/set, memory returned", 1 * MS, "1 ms", 0.5),
    ("sweep: set, the same, into memory the heap kept", "sweep/set, kept memory", 1 * MS, "1 ms",
     0.5),
    ("sweep: growth cycle (seed + 299 addPathPoint)", "sweep/growth cycle",
     "sweep/set, kept memory", "set, kept memory", None),
    ("sweep: addPathPoint onto 30 points", "sweep/addPathPoint onto/30",
     "sweep/addPathPoint onto/3", "addPathPoint onto 3 points", 1.2),
    ("sweep: addPathPoint onto 299 points", "sweep/addPathPoint onto/299",
     "sweep/addPathPoint onto/3", "addPathPoint onto 3 points", 1.2),
    ("upload: updateVbo, 300 rings", "upload/updateVbo", "upload/memory floor",
     "memory floor", 4.0),
    ("frame: displayCB, fill", "frame/displayCB fill", 33 * MS, "33 ms budget", 0.3),
    ("frame: displayCB, wireframe", "frame/displayCB wireframe", 33 * MS, "33 ms budget", None),
    ("frame: displayCB, points", "frame/displayCB points", 33 * MS, "33 ms budget", None),
    ("frame: displayCB, fill, paused (drawing only)", "frame/displayCB fill, paused", 33 * MS,
     "33 ms budget", None),
    ("frame: clear and swap only", "frame/clear and swap", 33 * MS, "33 ms budget", None),
    ("mesh: 1,000,000-point helix, 16 sides, to binary STL", "mesh/helix to binary STL",
     "mesh/dd floor", "dd, same bytes, fdatasync", 2.0),
    ("mesh: 10,000-point random walk, radius 0.3, to binary STL", "mesh/random walk to binary STL",
     "mesh/random walk dd floor", "dd, same bytes, fdatasync", 2.0),
]
# The mesh tool beside itself before its joints were made sound (scripts/bench builds that one
# from the project's history; without it these rows are left out), with the goal that sound
# joints cost little time: (subject, benchmark, goal for the time, goal for the time a byte
# written). Where a path's sharp joints become arcs and balls of several rings, the bytes they
# add are what rounding costs: the walk's goal is on the time each byte takes.
REFERENCE_LABEL = "the tool before its joints"
REFERENCE_ROWS = [
    ("mesh: 1,000,000-point helix, 16 sides, to binary STL", "mesh/helix to binary STL", 1.1,
     None),
    ("mesh: 10,000-point random walk, radius 0.3, to binary STL",
     "mesh/random walk to binary STL", None, 1.1),
]
REFERENCE_SUFFIX = ", before the joints"
# Peak memory of the mesh tool: (points, benchmark). The goal: from the shorter path to the
# longer, memory grows by no more than the path's own size and MEMORY_SLACK.
MEMORY_ROWS = [(100000, "mesh/peak memory/100000"), (1000000, "mesh/peak memory/1000000")]
MEMORY_SLACK = 20e6
MATH_GOAL = 1.25
BEGIN, END = "<!-- bench-table:begin -->", "<!-- bench-table:end -->"
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(paths):
    """Medians in ns by benchmark name, in the programs' registration order (repetitions run
    interleaved, so the files' order is random), the medians of their byte counters, and the
    merged run contexts."""
    found, counters, context = [], {}, {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        context.update(data["context"])
        for b in data["benchmarks"]:
            if b.get("aggregate_name") == "median":
                name = re.sub(r"/(manual|real)_time$", "", b["run_name"])
                order = (path, b["family_index"], b["per_family_instance_index"])
                found.append((order, name, b["real_time"] * TO_NS[b["time_unit"]]))
                counters[name] = {k: v for k, v in b.items() if k.endswith("_bytes")}
    return {name: ns for _, name, ns in sorted(found)}, counters, context


def math_rows(medians):
    for name in medians:
        m = re.fullmatch(r"math/(.+)/tubesweep", name)
        if m:
            yield (f"math: {m.group(1)}", name, f"math/{m.group(1)}/glm", "glm", MATH_GOAL)


def duration(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def shown_ratio(ratio, goal):
    """The ratio to two places, or to as many more as it takes for the shown figure to meet or
    miss the goal as the measured one does."""
    for places in range(2, 7):
        text = f"{ratio:.{places}f}"
        if goal is None or (float(text) <= goal) == (ratio <= goal):
            return text
    return text


def verdict(ratio, goal):
    return "—" if goal is None else f"≤ {goal:g} {'met' if ratio <= goal else 'MISSED'}"


def megabytes(count):
    return f"{count / 1e6:.3g} MB"


def memory_rows(counters):
    """Each path length's peak beside the path's own size, then the growth against its goal."""
    if not all(name in counters for _, name in MEMORY_ROWS):
        return []
    lines = []
    for points, name in MEMORY_ROWS:
        peak, path = counters[name]["peak_bytes"], counters[name]["path_bytes"]
        lines.append(f"| mesh: peak memory, {points:,}-point helix | {megabytes(peak)} "
                     f"| the path's own size | {megabytes(path)} | — | — |")
    (small_points, small), (large_points, large) = MEMORY_ROWS[0], MEMORY_ROWS[-1]
    growth = counters[large]["peak_bytes"] - counters[small]["peak_bytes"]
    allowed = counters[large]["path_bytes"] - counters[small]["path_bytes"] + MEMORY_SLACK
    ratio = growth / allowed
    lines.append(f"| mesh: peak memory growth, {small_points:,} to {large_points:,} points "
                 f"| {megabytes(growth)} | the path's growth + {megabytes(MEMORY_SLACK)} "
                 f"| {megabytes(allowed)} | {shown_ratio(ratio, 1)} | {verdict(ratio, 1)} |")
    return lines


def reference_rows(medians, counters):
    """Today's tool beside the one before its joints: time and, where rounding adds rings, the
    bytes written and the time each takes."""
    lines = []
    for subject, name, time_goal, byte_goal in REFERENCE_ROWS:
        before = name + REFERENCE_SUFFIX
        if before not in medians:
            continue
        ratio = medians[name] / medians[before]
        now, then = counters[name]["stl_bytes"], counters[before]["stl_bytes"]
        what = subject.replace(", to binary STL", "")
        lines.append(f"| {subject} | {duration(medians[name])} | {REFERENCE_LABEL} "
                     f"| {duration(medians[before])} | {shown_ratio(ratio, time_goal)} "
                     f"| {verdict(ratio, time_goal)} |")
        if byte_goal is None:
            continue
        lines += [
            f"| {what}, bytes written | {megabytes(now)} | {REFERENCE_LABEL} | {megabytes(then)} "
            f"| {now / then:.2f} | — |",
            f"| {what}, time a byte written | {duration(medians[name] / now * 1e6)} a MB "
            f"| {REFERENCE_LABEL} | {duration(medians[before] / then * 1e6)} a MB "
            f"| {shown_ratio(ratio * then / now, byte_goal)} "
            f"| {verdict(ratio * then / now, byte_goal)} |",
        ]
    return lines


def table(medians, counters):
    lines = ["| subject | tubesweep | reference | median | ratio | goal |",
             "|---|---:|---|---:|---:|---|"]
    for subject, mine, reference, label, goal in [*math_rows(medians), *ROWS]:
        for name in (mine, reference):
            if isinstance(name, str) and name not in medians:
                sys.exit(f"report: no measurement of {name}")
        ref_ns = medians[reference] if isinstance(reference, str) else reference
        ratio = medians[mine] / ref_ns
        lines.append(f"| {subject} | {duration(medians[mine])} | {label} "
                     f"| {duration(ref_ns)} | {shown_ratio(ratio, goal)} | {verdict(ratio, goal)} |")
    return lines + reference_rows(medians, counters) + memory_rows(counters)


def machine(context, compiler, repetitions):
    cpu = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as f:
            cpu = next(l.split(":", 1)[1].strip() for l in f if l.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return [f"Machine: {cpu}, {context.get('num_cpus', os.cpu_count())} cores; "
            f"compiler: {compiler}; GL: {context.get('gl_renderer', '?')}, "
            f"{context.get('gl_version', '?')}.",
            f"Medians of {repetitions} repetitions, {context.get('date', '')}.", ""]


def replace_block(path, block):
    """Rewrites the text between the markers in path; files without them are left alone."""
    if not os.path.exists(path):
        return
    with open(path) as f:
        text = f.read()
    if BEGIN not in text or END not in text:
        return
    head, rest = text.split(BEGIN, 1)
    tail = rest.split(END, 1)[1]
    with open(path, "w") as f:
        f.write(f"{head}{BEGIN}\n{block}\n{END}{tail}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("json", nargs="+")
    parser.add_argument("--compiler", required=True)
    parser.add_argument("--repetitions", required=True)
    parser.add_argument("--output", required=True, help="the table with its machine, as text")
    parser.add_argument("--update", nargs="*", default=[], help="files with a table block")
    args = parser.parse_args()
    medians, counters, context = load(args.json)
    lines = table(medians, counters)
    print("\n".join(lines))
    block = "\n".join(machine(context, args.compiler, args.repetitions) + lines)
    with open(args.output, "w") as f:
        f.write(block + "\n")
    for path in args.update:
        replace_block(path, block)


if __name__ == "__main__":
    main()
