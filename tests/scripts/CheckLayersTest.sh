#!/usr/bin/env bash
# scripts/check-layers over small source trees: what it lets through, what it names, and where.
# Usage: CheckLayersTest.sh SOURCE_DIR
set -euo pipefail

check="$1/scripts/check-layers"
# A colon and a space in the path, which a checkout may hold too.
fixture="$(mktemp -d)/with space:colon"
trap 'rm -rf "$(dirname "$fixture")"' EXIT

failures=()
# expect NAME STATUS PATTERN FILE=TEXT...: a tree of src/ files given as FILE=TEXT pairs; check
# ends with STATUS, and its output holds PATTERN (a fixed string) unless PATTERN is empty.
expect() {
  local name="$1" expected="$2" pattern="$3" pair status=0 output
  shift 3
  rm -rf "$fixture" && mkdir -p "$fixture"
  for pair in "$@"; do
    mkdir -p "$(dirname "$fixture/${pair%%=*}")"
    printf '%s\n' "${pair#*=}" >"$fixture/${pair%%=*}"
  done
  output="$("$check" "$fixture" 2>&1)" || status=$?
  if [ "$status" -ne "$expected" ]; then
    failures+=("$name: status $status, not $expected: $output")
  elif [ -n "$pattern" ] && ! grep -qF -- "$pattern" <<<"$output"; then
    failures+=("$name: no \"$pattern\" in: $output")
  fi
}

expect "each layer includes what its rule lists" 0 "" \
  'math/Vectors.h=#pragma once' \
  'geometry/Line.h=#include "math/Vectors.h"' \
  'app/main.cpp=#include "geometry/Line.h"
#include "gl/glExtension.h"
#include "util/Timer.h"
#include <GL/gl.h>' \
  'gl/glExtension.h=#include "gl/glEntryPoints.h"' \
  'util/Timer.h=#include <chrono>' \
  'mesh/Tool.cpp=#include "geometry/Pipe.h"'
expect "math includes geometry" 1 "$fixture/math/Matrices.cpp:2: math may not include geometry" \
  'math/Matrices.cpp=#include "math/Vectors.h"
#include "geometry/Line.h"'
expect "geometry includes app, spelt with spaces and angle brackets" 1 \
  "$fixture/geometry/Pipe.cpp:1: geometry may not include app" \
  'geometry/Pipe.cpp=#  include <app/AppState.h>'
expect "gl includes app" 1 "$fixture/gl/glxPlatform.cpp:1: gl may not include app" \
  'gl/glxPlatform.cpp=#include "app/Window.h"'
expect "util includes app" 1 "$fixture/util/Timer.cpp:1: util may not include app" \
  'util/Timer.cpp=#include "app/AppState.h"'
expect "mesh includes gl" 1 "$fixture/mesh/Tool.cpp:1: mesh may not include gl" \
  'mesh/Tool.cpp=#include "gl/glExtension.h"' 'gl/glExtension.h=#pragma once'
expect "a folder without a rule" 1 "$fixture/audio: no layering rule" \
  'audio/Beep.cpp=#include "math/Vectors.h"'
expect "no folder at all" 1 "found no source folders in $fixture to check"

if [ ${#failures[@]} -ne 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}"
  exit 1
fi
