# Shared by the scripts: the packages the project needs and how it is built.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

BUILD_PACKAGES=(g++ cmake make pkg-config freeglut3-dev libglu1-mesa-dev libgl-dev libx11-dev
  libgl1-mesa-dri)
TEST_PACKAGES=(libgtest-dev libgmock-dev xvfb xauth libxtst-dev x11-utils imagemagick)
BENCH_PACKAGES=(libbenchmark-dev libglm-dev)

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

# configure_and_build DIR [cmake options...]: an incremental build into DIR.
configure_and_build() {
  local dir="$1"
  shift
  local flags=()
  # CI treats warnings as errors; a newcomer's newer compiler only warns.
  [ -n "${CI:-}" ] && flags+=(-DCMAKE_CXX_FLAGS=-Werror)
  cmake -S "$ROOT" -B "$ROOT/$dir" "${flags[@]}" "$@" >/dev/null
  cmake --build "$ROOT/$dir" --parallel "$(nproc)"
}
