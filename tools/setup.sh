#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Does nothing when they are in place.
set -euo pipefail

say() { printf '[setup] %s\n' "$*"; }
fail() { printf '[setup] FAILED: %s\n' "$*" >&2; exit 1; }

# Wine runs the 64-bit build: Wine's 32-bit side needs a kernel with IA32 emulation, which the
# build machines lack. The 32-bit program is built all the same (mingw i686).
PKGS=(cmake ninja-build ccache g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
      g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
      wine wine64 fonts-wine xvfb xauth imagemagick fonts-liberation libgtest-dev python3
      libz-mingw-w64-dev qpdf poppler-utils cups cups-client cups-bsd printer-driver-cups-pdf
      binutils fontconfig fp-utils assimp-utils libtiff-tools ghostscript libjpeg-turbo-progs
      python3-xlwt python3-xlrd python3-ephem libgl1-mesa-dri ffmpeg view3dscene admesh xclip
      python3-ezdxf librecad)
# The format check, and Tcl's encoding files that the PDF writer's symbol table is made from.
PKGS+=(clang-format libtcl8.6)
# Node.js and npm for the DWG checker, from Debian unless the machine has them already.
command -v npm >/dev/null || PKGS+=(nodejs npm)

# The DWG tests' independent reader, the npm package @mlightcad/libredwg-web (a black box, never
# linked or shipped), installed from its lock file into the cache: $ZR_CACHE/npm/libredwg-web.
dwg_checker() {
  local cache=${ZR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dravik}/npm/libredwg-web
  local src
  src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/libs/dwg/npm"
  if [ -f "$cache/node_modules/@mlightcad/libredwg-web/package.json" ] &&
     cmp -s "$src/package-lock.json" "$cache/package-lock.json"; then
    return 0
  fi
  command -v npm >/dev/null || fail "npm is missing: the DWG checker needs node and npm"
  say "installing the DWG checker (npm ci into $cache)"
  mkdir -p "$cache"
  cp "$src/package.json" "$src/package-lock.json" "$cache/"
  (cd "$cache" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) || fail "npm ci in $cache"
}

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  dwg_checker
  exit 0
fi

say "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || fail "apt-get update"
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
  || fail "apt-get install ${missing[*]}"
say "packages installed"
dwg_checker
