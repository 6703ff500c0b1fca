# Shared by the scripts: the packages the project needs and how it is built.
# shellcheck shell=bash disable=SC2034 # its variables are read by the scripts that source it

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

BUILD_PACKAGES=(g++ cmake make pkg-config freeglut3-dev libglu1-mesa-dev libgl-dev libx11-dev
  libgl1-mesa-dri)
# A private X server, its windows listed and pictures taken of them: for ./scripts/run without a
# display, the tests and the screenshots.
HEADLESS_PACKAGES=(xvfb xauth x11-utils imagemagick)
# Blender's glTF importer needs numpy, which Debian's blender only recommends; the caps' ear
# clipping is tested beside mapbox_earcut's.
TEST_PACKAGES=("${HEADLESS_PACKAGES[@]}" libgtest-dev libgmock-dev libxtst-dev valgrind jq admesh
  assimp-utils blender python3-numpy prusa-slicer libcgal-dev python3-mapbox-earcut)
# Only ./scripts/test's: the second compiler with its sanitizer runtime and the symbolizer their
# reports need (Debian's names that follow clang's version), and the source checks.
CHECK_PACKAGES=(clang libclang-rt-dev llvm clang-format shellcheck)
BENCH_PACKAGES=(libbenchmark-dev libglm-dev time)
# The Python module: built by CMake with pybind11, installed offline by pip with setuptools,
# tested with pytest, measured against VTK's tube filter. Debian's interpreter, whose packages
# these are, whatever python3 comes first on PATH.
PYTHON_PACKAGES=(python3 python3-dev python3-numpy python3-pybind11 pybind11-dev python3-setuptools
  python3-wheel python3-venv python3-pytest)
PYTHON_BENCH_PACKAGES=("${PYTHON_PACKAGES[@]}" python3-vtk9)
DEBIAN_PYTHON=/usr/bin/python3
# The Windows cross build and wine to run it (about 1.4 GB); googletest's sources are built too.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 mingw-w64-tools wine wine64 googletest)
# The browser build and its tests: Emscripten, Chromium to run the page headless, Node for
# puppeteer-core, Python to serve the page. NodeSource's nodejs brings npm; Debian's needs npm.
WEB_PACKAGES=(emscripten chromium nodejs python3 cmake make)
# Only ./scripts/stress-tests's: the CPU hog it runs the display tests under.
STRESS_PACKAGES=(stress-ng)
# ./scripts/screenshots drives the demo with X events and takes its pictures; f3d renders the
# mesh tool's file.
DOCS_PACKAGES=("${HEADLESS_PACKAGES[@]}" xdotool f3d)

# Installs the named Debian packages that dpkg does not already list as installed.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "tubesweep needs these packages; install them as root: ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# The glTF readers the mesh tool's .glb files are tested with, from the npm registry at the
# versions tests/mesh/gltf/package-lock.json locks. Debian's npm only where no npm is on PATH:
# NodeSource's nodejs, which brings its own, conflicts with it.
GLTF_PEERS_DIR="$ROOT/tests/mesh/gltf"
ensure_gltf_peers() {
  command -v npm >/dev/null 2>&1 || ensure_packages nodejs npm
  # npm ci starts afresh each time; a copy of the lockfile it installed says it is done.
  local installed="$GLTF_PEERS_DIR/node_modules/.installed-lock.json"
  if ! cmp -s "$GLTF_PEERS_DIR/package-lock.json" "$installed"; then
    npm ci --prefix "$GLTF_PEERS_DIR" --no-audit --no-fund --loglevel=error >/dev/null
    cp "$GLTF_PEERS_DIR/package-lock.json" "$installed"
  fi
}

# start_private_xvfb DIR: an Xvfb on a display it picks itself, logging into DIR. Sets XVFB_PID
# and XVFB_DISPLAY once it accepts connections; otherwise shows its log and returns 1.
start_private_xvfb() {
  mkfifo "$1/display-number"
  # -noreset: otherwise the server resets whenever its last client leaves, refusing connections
  # for a moment, as when wait_for_window's xwininfo leaves before the program connects.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1/display-number" \
    >"$1/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local number=""
  read -r -t 10 number <"$1/display-number" || true
  started_or_show_log "$number" Xvfb "$1/xvfb.log" || return 1
  XVFB_DISPLAY=":$number"
}

# started_or_show_log VALUE WHAT LOG: true when VALUE, what the server said once ready, is set;
# otherwise says that WHAT did not start, shows LOG and returns 1.
started_or_show_log() {
  if [ -z "$1" ]; then
    echo "$2 did not start:" >&2
    cat "$3" >&2
    return 1
  fi
}

# stop_process PID: ends the process if PID is set. Never fails: under set -e a failing kill, or
# a wait for the killed process (status 143), would end a cleanup before the rest.
stop_process() {
  if [ -n "$1" ]; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}

# stop_private_run PID FOLDER...: the end of a script that ran a program on its private Xvfb: the
# program (PID, if set), the Xvfb, the folders.
stop_private_run() {
  stop_process "$1"
  stop_process "${XVFB_PID:-}"
  shift
  rm -rf "$@"
}

# wait_for_window DISPLAY PROGRAM PID: prints the id of the window freeglut titled with the
# program's path as started, within 10 s; returns 1 if none appears or the process ends first.
wait_for_window() {
  local window _
  for _ in $(seq 100); do
    window="$(xwininfo -display "$1" -root -tree 2>/dev/null \
      | grep -F "\"$2\":" | awk '{print $1; exit}')" || true
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# CI treats warnings as errors; a newcomer's newer compiler only warns. Every build's cmake takes
# these first.
CI_CMAKE_FLAGS=()
if [ -n "${CI:-}" ]; then
  CI_CMAKE_FLAGS=(-DCMAKE_CXX_FLAGS=-Werror -DCMAKE_C_FLAGS=-Werror)
fi

# configure_and_build DIR [cmake options...]: an incremental build into DIR; with BUILD_TARGET
# set (names separated by spaces), of those targets alone. A script that needs the tests or the
# benchmarks says so with TEST_BUILD_OPTIONS: a cache may hold either at OFF.
configure_and_build() {
  local dir="$1" targets=()
  shift
  read -ra targets <<<"${BUILD_TARGET:-}"
  cmake -S "$ROOT" -B "$ROOT/$dir" "${CI_CMAKE_FLAGS[@]}" "$@" >/dev/null
  cmake --build "$ROOT/$dir" --parallel "$(nproc)" ${targets[0]:+--target "${targets[@]}"}
}

# The tests and the benchmarks, which follow them.
TEST_BUILD_OPTIONS=(-DTUBESWEEP_BUILD_TESTS=ON -DTUBESWEEP_BUILD_BENCHMARKS=ON)

# The sanitized build: everything but the benchmarks, with AddressSanitizer and UBSan, built by
# clang while the plain build uses GCC, so that both compilers build every test. -O1 and line
# tables only, as the sanitizers advise: a build well over twice as quick as -O2 -g.
SANITIZE_OPTIONS=(-DTUBESWEEP_SANITIZE=ON -DTUBESWEEP_BUILD_TESTS=ON -DTUBESWEEP_BUILD_BENCHMARKS=OFF
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1")

# run_ctest DIR [ctest options...]: the tests of the build in DIR, one per core at a time.
run_ctest() {
  local dir="$1"
  shift
  ctest --test-dir "$ROOT/$dir" --output-on-failure --parallel "$(nproc)" "$@"
}

# For programs of the sanitized build. Only leaks of system libraries are suppressed, by file name.
# A distinct status tells a sanitizer's finding from the program's own exit status 1.
export_sanitizer_options() {
  # Without the symbolizer every sanitized program warns on standard error, and reports name no
  # lines; Debian keeps clang's beside it, off PATH unless the llvm package links it there.
  local symbolizer
  symbolizer="$(clang -print-prog-name=llvm-symbolizer)"
  if [ ! -x "$symbolizer" ]; then
    echo "no llvm-symbolizer beside clang ($symbolizer): install the llvm package" >&2
    return 1
  fi
  export ASAN_SYMBOLIZER_PATH="$symbolizer"
  # The mesh tool takes a SIGBUS in the mapping of its output (a full file system) itself.
  export ASAN_OPTIONS="exitcode=86:handle_sigbus=0"
  export UBSAN_OPTIONS="exitcode=86:print_stacktrace=1"
  # Silent unless something is found: tests expect nothing on standard error.
  # Quoted: the sanitizers split their options at colons and spaces, which the path may hold.
  export LSAN_OPTIONS="suppressions='$ROOT/tests/support/library-leaks.supp':print_suppressions=0"
}

# valgrind_gtest LOGDIR BINARY FILTER: the named tests of one binary in one valgrind process. On
# failure it shows valgrind's findings and the failed tests; the whole output stays in LOGDIR.
valgrind_gtest() {
  local log="$1/${2##*/}.log"
  if valgrind --error-exitcode=99 --leak-check=full "$2" --gtest_brief=1 --gtest_filter="$3" \
    >"$log" 2>&1; then
    echo "valgrind clean: $2"
  else
    grep -E '^==[0-9]+== .|^\[  FAILED  \]' "$log" \
      | grep -v -E '^==[0-9]+== (Memcheck,|Copyright|Using Valgrind|Command:)' || true
    echo "valgrind FAILED: $2 (whole output in $log)"
    return 1
  fi
}
export -f valgrind_gtest

# run_unit_tests_under_valgrind DIR [ctest options...]: each GoogleTest binary of the build in DIR
# that holds unit tests runs them in one valgrind process, one binary per core: valgrind's
# start-up, paid once per test, would take far longer than the tests themselves. The unit tests
# of the scripts run bash, which is no program of ours.
run_unit_tests_under_valgrind() {
  local dir="$ROOT/$1"
  shift
  mkdir -p "$dir/valgrind"
  ctest --test-dir "$dir" --show-only=json-v1 -L unit "$@" \
    | jq -r '.tests | map(select(.command[1] // "" | startswith("--gtest_filter=")))
        | group_by(.command[0])[]
        | .[0].command[0], ([.[].command[1] | ltrimstr("--gtest_filter=")] | join(":"))' \
    | xargs -r -d '\n' -n 2 -P "$(nproc)" bash -c 'valgrind_gtest "$@"' _ "$dir/valgrind"
}

# project_files: the checkout's own files, relative to ROOT, sorted: tracked or new, never ignored
# ones such as build folders. git answers where there is one and the checkout is its; a source
# archive, or a clone on a machine without git, is walked instead.
project_files() {
  local file
  # A worktree's .git is a file.
  if [ -e "$ROOT/.git" ] && command -v git >/dev/null 2>&1; then
    git -C "$ROOT" ls-files --cached --others --exclude-standard
  else
    walk_project_files
  fi | while IFS= read -r file; do
    if [ -f "$ROOT/$file" ]; then
      echo "$file"
    fi
  done | LC_ALL=C sort
}

# walk_project_files: every file under ROOT but .git and what .gitignore names, one a line. It
# reads a name or a glob, for folders only when it ends in "/", at any depth or, after a leading
# "/", at the top; it refuses the patterns it cannot read as git does.
walk_project_files() {
  local pattern name number=0 ignored=(-path ./.git)
  while IFS= read -r pattern || [ -n "$pattern" ]; do
    number=$((number + 1))
    if [[ -z "$pattern" || "$pattern" == "#"* ]]; then
      continue
    fi
    name="${pattern#/}"
    name="${name%/}"
    if [[ -z "$name" || "$name" == *[/\\!]* || "$pattern" == "!"* ]]; then
      echo "$ROOT/.gitignore:$number: only git reads this pattern; install git: $pattern" >&2
      return 1
    fi
    if [[ "$pattern" == /* ]]; then
      # find's -path lets * match a slash: the depth is kept to the top by hand.
      ignored+=(-o -path "./$name" ! -path "./*/*")
    else
      ignored+=(-o -name "$name")
    fi
    if [[ "$pattern" == */ ]]; then
      ignored+=(-type d)
    fi
  done < <([ -f "$ROOT/.gitignore" ] && cat "$ROOT/.gitignore")
  (cd "$ROOT" && find . \( "${ignored[@]}" \) -prune -o ! -type d -print) | sed 's|^\./||'
}

# files_to_check WHAT REGEX: fills CHECKED_FILES with the project's files whose paths match the
# extended REGEX; ends the script naming WHAT when there is none, since a check that looked at
# nothing would pass.
files_to_check() {
  mapfile -t CHECKED_FILES < <(project_files | grep -E "$2")
  if [ ${#CHECKED_FILES[@]} -eq 0 ]; then
    echo "${0##*/}: found no $1 under $ROOT to check" >&2
    exit 1
  fi
}
