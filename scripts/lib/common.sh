# Shared by scripts/test and scripts/run: installs missing Debian packages and configures builds.

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# Installs the named Debian packages that are not installed yet; does nothing when all are there.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Installing Debian packages: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

core_packages=(cmake g++ clang make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libplist-dev)

# configure_build DIR [extra cmake arguments]
configure_build() {
    local dir=$1
    shift
    cmake -S "$root_dir" -B "$root_dir/$dir" -DQUILLET_WERROR=ON "$@" >/dev/null
}
