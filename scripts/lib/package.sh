# Shared by scripts/package and scripts/test: makes the Debian package of a built tree and checks
# what it installs. Needs common.sh and the packaging_packages.

# make_package TREE: packages the built TREE with CPack into TREE/package and prints the file.
make_package() {
    local out=$root_dir/$1/package debs
    rm -rf "$out"
    cpack --config "$root_dir/$1/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 ||
        { cat "$out.log" >&2; echo "error: cpack failed (its output is above)" >&2; exit 1; }
    debs=("$out"/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
        { echo "error: cpack made no single .deb in $out" >&2; exit 1; }
    echo "${debs[0]}"
}

# window_class QUILLET: starts QUILLET on an X server of its own, with private folders, and prints
# the class of its window's WM_CLASS.
window_class() {
    local quillet=$1 scratch display xvfb app window class=""
    scratch=$(mktemp -d)
    mkdir -m 700 "$scratch/runtime"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    display=:$(cat "$scratch/display")
    env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$scratch" \
        XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" \
        XDG_DATA_HOME="$scratch/data" "$quillet" >/dev/null 2>&1 &
    app=$!
    for _ in $(seq 100); do
        window=$(DISPLAY=$display xdotool search --pid "$app" --name '^Quillet$' 2>/dev/null |
            tail -n 1) || true
        class=$([ -n "$window" ] && DISPLAY=$display xprop -id "$window" WM_CLASS 2>/dev/null |
            sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p') || true
        [ -n "$class" ] && break
        sleep 0.1
    done
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
    echo "$class"
}

package_fault() {
    echo "error: package $(basename "$1"): $2" >&2
    exit 1
}

# check_package DEB: unpacks DEB next to it, validates its desktop file and metadata and runs
# what it installed.
check_package() {
    local deb=$1 root version upstream depends desktop id metainfo field file output class
    root=$(dirname "$deb")/root
    rm -rf "$root"
    dpkg-deb -x "$deb" "$root"
    version=$(dpkg-deb -f "$deb" Version)
    # The program's own version, before the Debian revision.
    upstream=${version%-*}
    [[ $(basename "$deb") == quillet_${version}_$(dpkg --print-architecture).deb ]] ||
        package_fault "$deb" "its name does not follow package_version_architecture.deb"
    for field in Section Maintainer Description; do
        [ -n "$(dpkg-deb -f "$deb" "$field")" ] || package_fault "$deb" "no $field"
    done
    # Computed from the binaries, plus the platform plugins no binary names.
    depends=$(dpkg-deb -f "$deb" Depends)
    [[ $depends == *libqt6widgets6* && $depends == *libc6* && $depends == *qt6-qpa-plugins* ]] ||
        package_fault "$deb" "dependencies lack a library the binaries need: $depends"
    [[ $(dpkg-deb -f "$deb" Recommends) == *qt6-translations-l10n* ]] ||
        package_fault "$deb" "it does not recommend Qt's translations"
    [[ $(dpkg-deb -f "$deb" Suggests) == *qt6-wayland* && $depends$(dpkg-deb -f "$deb" Recommends) != *qt6-wayland* ]] ||
        package_fault "$deb" "it does not merely suggest qt6-wayland, which XWayland does better without under GNOME"

    desktop=("$root"/usr/share/applications/*.desktop)
    [ ${#desktop[@]} -eq 1 ] && [ -f "${desktop[0]}" ] ||
        package_fault "$deb" "not exactly one desktop file"
    id=$(basename "${desktop[0]}" .desktop)
    metainfo=$root/usr/share/metainfo/$id.metainfo.xml
    for file in usr/bin/quillet usr/bin/quillet-cli usr/share/icons/hicolor/scalable/apps/quillet.svg \
        "${metainfo#"$root"/}" usr/share/man/man1/quillet.1.gz usr/share/man/man1/quillet-cli.1.gz \
        usr/share/doc/quillet/copyright usr/share/doc/quillet/changelog.Debian.gz; do
        [ -f "$root/$file" ] || package_fault "$deb" "/$file is missing"
    done
    [ -d "$root/usr/share/Quillet" ] && [ -z "$(ls -A "$root/usr/share/Quillet")" ] ||
        package_fault "$deb" "/usr/share/Quillet/ is not an empty folder"
    gzip --test "$root"/usr/share/man/man1/*.gz || package_fault "$deb" "a manual page is damaged"
    [ "$(zcat "$root/usr/share/doc/quillet/changelog.Debian.gz" | dpkg-parsechangelog -l- -SVersion)" \
        = "$version" ] || package_fault "$deb" "its changelog's newest entry is not version $version"
    grep -q '^Exec=quillet$' "${desktop[0]}" ||
        package_fault "$deb" "the desktop file does not start quillet"

    grep -q "<release version=\"$upstream\"" "$metainfo" ||
        package_fault "$deb" "its metadata names no release $upstream"
    desktop-file-validate "${desktop[0]}" || package_fault "$deb" "desktop-file-validate refused it"
    appstreamcli validate --no-net "$metainfo" >"$root.appstream" ||
        { cat "$root.appstream" >&2; package_fault "$deb" "appstreamcli refused its metadata"; }
    # Also holds the metadata's id against its file name and the desktop file.
    appstreamcli validate-tree --no-net "$root" >"$root.appstream" ||
        { cat "$root.appstream" >&2; package_fault "$deb" "appstreamcli refused the installed tree"; }

    # Debian's own checks; a warning that does not apply is overridden in the package, with the
    # reason beside it.
    lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$root.lintian" 2>&1 ||
        { grep -v '^running with root privileges' "$root.lintian" >&2
          package_fault "$deb" "lintian found the errors or warnings above"; }

    # The packaged programs themselves, without a display.
    [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/quillet" --version)" = "quillet $upstream" ] ||
        package_fault "$deb" "quillet --version does not print the version $upstream"
    [ "$("$root/usr/bin/quillet-cli" --version)" = "quillet-cli $upstream" ] ||
        package_fault "$deb" "quillet-cli --version does not print the version $upstream"
    # A dock finds the desktop entry of a window by its class.
    class=$(window_class "$root/usr/bin/quillet")
    grep -qx "StartupWMClass=$class" "${desktop[0]}" ||
        package_fault "$deb" "the desktop file's StartupWMClass is not the window's class \"$class\""
    output=$("$root/usr/bin/quillet-cli" keys hp10c CLx 2 ENTER 3 +)
    [ "$output" = " 5.0000" ] ||
        package_fault "$deb" "quillet-cli keys hp10c CLx 2 ENTER 3 + printed \"$output\", not \" 5.0000\""
    echo "$(basename "$deb"): files in place and valid; quillet-cli keys hp10c CLx 2 ENTER 3 + printed \"$output\""
}

# The faults check_package_refuses_faults plants, one per line: the function that plants it in
# an unpacked package, then what check_package must say about it.
package_faults=(
    "plant_ancient_file|lintian found the errors or warnings above"
    "plant_other_window_class|StartupWMClass is not the window's class"
    "plant_changelog_of_another_version|changelog's newest entry is not version"
    "plant_release_of_another_version|its metadata names no release"
)

# A file dated 1970, an error only lintian sees.
plant_ancient_file() {
    touch -d 1970-01-02 "$1/usr/share/doc/quillet/copyright"
}

plant_other_window_class() {
    sed -i 's/^StartupWMClass=.*/StartupWMClass=NotQuillet/' "$1"/usr/share/applications/*.desktop
}

plant_changelog_of_another_version() {
    local changelog=$1/usr/share/doc/quillet/changelog.Debian.gz
    zcat "$changelog" | sed '1s/(\([^)]*\))/(\1+other)/' | gzip -9n >"$changelog.new"
    mv "$changelog.new" "$changelog"
}

plant_release_of_another_version() {
    sed -i 's/<release version="[^"]*"/<release version="0.0.1"/' "$1"/usr/share/metainfo/*.xml
}

# check_package_refuses_faults DEB: makes a copy of the good package DEB with each fault of
# package_faults and expects check_package to refuse it with the fault's message.
check_package_refuses_faults() {
    local deb=$1 work tree faulty plant expected entry output
    work=$(dirname "$deb")/faults
    for entry in "${package_faults[@]}"; do
        plant=${entry%%|*}
        expected=${entry#*|}
        rm -rf "$work"
        tree=$work/tree
        mkdir -p "$work/deb"
        dpkg-deb -R "$deb" "$tree"
        "$plant" "$tree"
        # Planted faults, not stale sums, are what the check must find.
        (cd "$tree" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
        faulty=$work/deb/$(basename "$deb")
        dpkg-deb --root-owner-group -b "$tree" "$faulty" >/dev/null
        if output=$( (check_package "$faulty") 2>&1); then
            echo "error: the package check accepted a package with $plant" >&2
            exit 1
        fi
        [[ $output == *"$expected"* ]] || {
            printf '%s\n' "$output" >&2
            echo "error: the package check refused $plant without saying \"$expected\"" >&2
            exit 1
        }
    done
    rm -rf "$work"
    echo "the package check refuses each of ${#package_faults[@]} planted faults"
}
