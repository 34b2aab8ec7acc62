# SPDX-License-Identifier: MIT
# Shared by run.sh, test.sh and .ci/run: installs the Debian packages the build needs, then
# configures and builds incrementally. Sourced, not run.
#
# Knobs:
#   NEMORI_BUILD_DIR   build folder, relative to the repository or absolute (default: build)
#   NEMORI_CMAKE_ARGS  extra configure arguments, e.g. "-DNEMORI_WERROR=ON -DNEMORI_SANITIZE=ON"
#   NEMORI_NO_INSTALL  set to 1 to skip the package check (e.g. on a machine without apt)

NEMORI_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and playing needs. qt6-base-dev brings the xcb and offscreen platform plugins
# (qt6-qpa-plugins) and the GIF, JPEG and ICO readers (libqt6gui6); libgl-dev is named because
# Qt's CMake files look for OpenGL; libxcb1-dev, because the game window filling the screen sets
# the X server's fill of its window. qt6-speech-dev builds the speech module (its header and its
# CMake files need QtQmlIntegration, a header of qt6-declarative-dev, which Debian 12's
# qt6-speech-dev fails to depend on); qt6-speech-speechd-plugin is its engine for
# speech-dispatcher. qt6-l10n-tools is Qt's lrelease, which compiles nemori's translations
# (translations/*.ts), and lupdate, which the test of them runs.
NEMORI_RUN_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-qpa-plugins libqt6gui6 libgl-dev libxcb1-dev libfontconfig-dev
    qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin
    libsdl2-dev libsdl2-mixer-dev fonts-ipafont-gothic qt6-l10n-tools
)
# What the tests add: a real X server and a driver for the end-to-end test, screenshots,
# Python for the check that data/dat/ is what tools/story/ writes, clang with its sanitizer
# and fuzzer runtimes, clang-format for the layout check (scripts/format.sh), Google
# Benchmark for bench/, and the speech service with a voice for the reading-aloud test.
NEMORI_TEST_PACKAGES=(
    xvfb xauth xdotool x11-utils imagemagick python3
    clang libclang-rt-14-dev clang-format libbenchmark-dev
    speech-dispatcher speech-dispatcher-espeak-ng
)
# The validators of the metadata and the manual page (the test metadata_valid), and what the
# Debian package's build and checks add (packaging/check-deb.sh).
NEMORI_TEST_PACKAGES+=(appstream desktop-file-utils man-db) && NEMORI_DEB_PACKAGES=(debhelper dpkg-dev fakeroot lintian)

nemori_say() { printf 'nemori: %s\n' "$*" >&2; }
nemori_die() {
    nemori_say "$*"
    exit 1
}

# Installs whichever of the named packages is missing; quick when all are there.
nemori_install() {
    [[ ${NEMORI_NO_INSTALL:-0} == 1 ]] && return 0
    command -v dpkg-query >/dev/null || nemori_die "no dpkg-query: install ${*} by hand and set NEMORI_NO_INSTALL=1"
    local missing=() pkg status
    for pkg in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null || true)
        [[ $status == ii* ]] || missing+=("$pkg")
    done
    ((${#missing[@]} == 0)) && return 0

    local sudo=()
    if ((EUID != 0)); then
        command -v sudo >/dev/null || nemori_die "missing packages (${missing[*]}) and no sudo to install them"
        sudo=(sudo)
    fi
    nemori_say "installing ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q \
        || nemori_die "apt-get update failed"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}" || nemori_die "apt-get install failed"
}

# The build folder as an absolute path.
nemori_build_dir() {
    local dir=${NEMORI_BUILD_DIR:-build}
    [[ $dir == /* ]] || dir=$NEMORI_ROOT/$dir
    printf '%s\n' "$dir"
}

# Configures when the folder is new or extra arguments are given (ninja reconfigures by itself
# when a CMakeLists.txt changes), then builds what changed.
nemori_build() {
    local dir
    dir=$(nemori_build_dir)
    local args=()
    read -r -a args <<<"${NEMORI_CMAKE_ARGS:-}"
    if [[ ! -f $dir/CMakeCache.txt || ${#args[@]} -gt 0 ]]; then
        if [[ -f $dir/CMakeCache.txt ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
            nemori_die "$dir was configured with another generator; remove it or set NEMORI_BUILD_DIR"
        fi
        cmake -S "$NEMORI_ROOT" -B "$dir" -G Ninja "${args[@]}" || nemori_die "configure failed"
    fi
    cmake --build "$dir" || nemori_die "build failed"
}
