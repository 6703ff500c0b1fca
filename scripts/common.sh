# Shared by the scripts: the packages the project needs and how it is built.
# shellcheck shell=bash disable=SC2034 # its variables are read by the scripts that source it

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

BUILD_PACKAGES=(g++ cmake make pkg-config freeglut3-dev libglu1-mesa-dev libgl-dev libx11-dev
  libgl1-mesa-dri)
TEST_PACKAGES=(libgtest-dev libgmock-dev xvfb xauth libxtst-dev x11-utils imagemagick valgrind jq
  admesh assimp-utils libcgal-dev)
# Only ./scripts/test's: the second compiler and the source checks.
CHECK_PACKAGES=(clang clang-format shellcheck)
BENCH_PACKAGES=(libbenchmark-dev libglm-dev)
# The Windows cross build and wine to run it (about 1.4 GB); googletest's sources are built too.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 mingw-w64-tools wine wine64 googletest)
# ./scripts/screenshots drives the demo with X events and takes its pictures; f3d renders the
# mesh tool's file.
DOCS_PACKAGES=(xvfb xauth x11-utils xdotool imagemagick f3d)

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

# start_private_xvfb DIR: an Xvfb on a display it picks itself, logging into DIR. Sets XVFB_PID
# and XVFB_DISPLAY once it accepts connections; otherwise shows its log and returns 1.
start_private_xvfb() {
  mkfifo "$1/display-number"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display-number" \
    >"$1/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local number=""
  read -r -t 10 number <"$1/display-number" || true
  if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$1/xvfb.log" >&2
    return 1
  fi
  XVFB_DISPLAY=":$number"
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

# configure_and_build DIR [cmake options...]: an incremental build into DIR; with BUILD_TARGET
# set, of that target alone.
configure_and_build() {
  local dir="$1"
  shift
  # Every script needs the tests' targets (the GL benchmarks share their private display), and a
  # cache left at OFF must not turn ./scripts/test into a run of no tests.
  local flags=(-DTUBESWEEP_BUILD_TESTS=ON)
  # CI treats warnings as errors; a newcomer's newer compiler only warns.
  [ -n "${CI:-}" ] && flags+=(-DCMAKE_CXX_FLAGS=-Werror -DCMAKE_C_FLAGS=-Werror)
  cmake -S "$ROOT" -B "$ROOT/$dir" "${flags[@]}" "$@" >/dev/null
  cmake --build "$ROOT/$dir" --parallel "$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
}

# The sanitized build: everything but the benchmarks, with AddressSanitizer and UBSan, built by
# clang while the plain build uses GCC, so that both compilers build every test. -O1 and line
# tables only, as the sanitizers advise: a build well over twice as quick as -O2 -g.
SANITIZE_OPTIONS=(-DTUBESWEEP_SANITIZE=ON -DTUBESWEEP_BUILD_BENCHMARKS=OFF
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
  export ASAN_OPTIONS="exitcode=86"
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
    | xargs -d '\n' -n 2 -P "$(nproc)" bash -c 'valgrind_gtest "$@"' _ "$dir/valgrind"
}

# project_files: the checkout's own files, relative to ROOT: tracked or new, never ignored ones
# such as build folders.
project_files() {
  local file
  git -C "$ROOT" ls-files --cached --others --exclude-standard | while read -r file; do
    [ -f "$ROOT/$file" ] && echo "$file"
  done
}
