# Sourced by ./run and ./test: installs what is missing, configures once and builds.
# CI may start us without HOME; Wine and the caches need it.
export HOME=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
ZR_SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZR_BUILD=${ZR_BUILD:-$ZR_SRC/build}
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/dravik/ccache}
# The compiler cache keeps the hashes of the headers it has read (the precompiled ones among them,
# a hundred megabytes) for the files after: on a cold build each file's compile took 60 ms more
# of the system's time without.
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-1}
# A python3 that is a shim of a version manager (pyenv) starts a shell and the manager before the
# interpreter, 0.1 processor-seconds a start against 0.01, and the tests start Python some
# hundred times: its interpreter's own folder goes first, as the shim would put it.
if command -v python3 >/dev/null && [[ $(command -v python3) == */shims/python3 ]]; then
  zr_python_bin=$(python3 -c 'import os, sys; print(os.path.dirname(sys.executable))' 2>/dev/null) \
    && [ -x "$zr_python_bin/python3" ] && PATH="$zr_python_bin:$PATH"
  unset zr_python_bin
fi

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
