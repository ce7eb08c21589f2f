# Shared by scripts/test, scripts/run and scripts/package: installs missing Debian packages and
# configures builds.

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# Runs apt-get quietly, but shows all it said and stops when it fails.
apt_get() {
    local output as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    if ! output=$("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>&1); then
        printf '%s\n' "$output" >&2
        echo "error: 'apt-get $*' failed (its output is above); fix that and run again." >&2
        exit 1
    fi
}

# Installs the named Debian packages that are not installed yet; does nothing when all are there.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != 'install ok installed' ]; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing Debian packages: ${missing[*]}"
    apt_get update
    apt_get install -y --no-install-recommends "${missing[@]}"
}

# libclang-rt-dev holds clang's sanitizer runtimes; llvm the symbolizer that names their frames;
# qt6-translations-l10n Qt's own texts (the file dialog's) in German; libxcb1-dev and
# libxcb-xfixes0-dev the X11 calls Qt offers none for (the startup notification, following a
# compositing manager).
core_packages=(cmake g++ clang clang-format libclang-rt-dev llvm make pkg-config googletest libgtest-dev
    libgmock-dev libbenchmark-dev nlohmann-json3-dev libplist-dev qt6-base-dev
    qt6-translations-l10n libxcb1-dev libxcb-xfixes0-dev)
# The test that types into the running application does so on its own X server.
typing_test_packages=(xvfb xdotool)
# The screen reader test: a private D-Bus session with the AT-SPI bus, and the system Python's
# AT-SPI client.
screen_reader_test_packages=(xvfb dbus dbus-daemon at-spi2-core python3 python3-gi python3-pyatspi xdotool)
# The test with Debian's own screen reader, which types into the application.
orca_test_packages=(orca xdotool)
# Making the Debian package (dpkg-shlibdeps computes its dependencies, CPack finds the binaries
# for it with file) and checking it, also the packaged window's class on an X server of its own.
packaging_packages=(dpkg-dev file desktop-file-utils appstream lintian xvfb xdotool x11-utils)

# configure_build DIR COMPILER [extra cmake arguments]
# Warnings stop the build only under CI (CI=true); elsewhere they are shown and the build goes on.
configure_build() {
    local dir=$root_dir/$1 compiler
    compiler=$(command -v "$2") || { echo "error: no compiler $2" >&2; exit 1; }
    shift 2
    # CMake cannot switch a tree to another compiler, so such a tree is configured afresh.
    if [ -f "$dir/CMakeCache.txt" ] &&
        ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$compiler\$" "$dir/CMakeCache.txt"; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    cmake -S "$root_dir" -B "$dir" -DCMAKE_CXX_COMPILER="$compiler" -DQUILLET_WERROR="${CI:-OFF}" \
        "$@" >/dev/null
}
