# Sourced by ./run and ./test: installs what is missing, configures once and builds.
# CI may start us without HOME; Wine and the caches need it.
export HOME=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
ZR_SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZR_BUILD=${ZR_BUILD:-$ZR_SRC/build}
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/dravik/ccache}

# Each step with the time it starts (tools/ci-time.sh reads them).
zr_step() { printf '==> %s %s\n' "$(date +%T)" "$*"; }
zr_fail() { printf '==> FAILED: %s\n' "$*" >&2; exit 1; }

zr_setup() {
  zr_step "checking packages"
  bash "$ZR_SRC/tools/setup.sh" || zr_fail "installing packages (tools/setup.sh)"
}

# zr_build ARCH DIR [TARGET...]: configures DIR for ARCH (i686 or x86_64) once, then builds.
zr_build() {
  local arch=$1 dir=$2
  shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    zr_step "configuring $dir ($arch)"
    mkdir -p "$dir"
    cmake -S "$ZR_SRC" -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$ZR_SRC/cmake/mingw-$arch.cmake" >"$dir/configure.log" 2>&1 \
      || { cat "$dir/configure.log" >&2; zr_fail "cmake configure ($arch)"; }
  fi
  zr_step "building $arch${*:+ ($*)}"
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" "${targets[@]}" -- -j"${ZR_JOBS:-$(nproc)}" || zr_fail "build ($arch)"
}
