#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, when missing. Sourced by ./play and ./test.
# Usage: ensure_packages pkg...   (installs with apt-get as root; otherwise prints the command)
ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" = 0 ]; then
        echo "installing: ${missing[*]}"
        if [ -z "${CUPCAKE_APT_UPDATED:-}" ]; then
            apt-get update -qq >/dev/null 2>&1 || true
            export CUPCAKE_APT_UPDATED=1
        fi
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null || {
            echo "error: could not install ${missing[*]}" >&2
            return 1
        }
    else
        echo "missing packages: ${missing[*]}" >&2
        echo "run: sudo apt-get install ${missing[*]}" >&2
        return 1
    fi
}

# Packages for building the game and running its headless tests (without libpng-dev pictures are
# decoded whole, with more memory at the peak of a big one).
CUPCAKE_BUILD_PACKAGES=(cmake g++ make pkg-config nlohmann-json3-dev libgtest-dev libbenchmark-dev libstb-dev libpng-dev python3)
# Packages for the window, sound and art.
CUPCAKE_WINDOW_PACKAGES=(libsdl2-dev libopenal-dev libgles-dev librsvg2-bin fonts-comfortaa xvfb xauth)
# Packages for the web build and its browser test: emscripten, the art tools (optipng re-compresses
# the web build's PNGs), and Debian's chromium
# driven by npm's playwright-core (never a downloaded browser). npm itself comes with some nodejs
# builds: web/test-web installs Debian's npm only when there is no npm command.
CUPCAKE_WEB_PACKAGES=(cmake make emscripten nodejs chromium libstb-dev nlohmann-json3-dev librsvg2-bin optipng python3)
# The fuzzers (cmake/fuzz.cmake): built, and their tests run, when the compiler is clang.
CUPCAKE_FUZZ_PACKAGES=(clang libclang-rt-14-dev)
