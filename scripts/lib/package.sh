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

package_fault() {
    echo "error: package $(basename "$1"): $2" >&2
    exit 1
}

# check_package DEB: unpacks DEB next to it, validates its desktop file and metadata and runs
# what it installed.
check_package() {
    local deb=$1 root version depends desktop id metainfo field file output
    root=$(dirname "$deb")/root
    rm -rf "$root"
    dpkg-deb -x "$deb" "$root"
    version=$(dpkg-deb -f "$deb" Version)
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
        "${metainfo#"$root"/}" usr/share/man/man1/quillet.1.gz usr/share/man/man1/quillet-cli.1.gz; do
        [ -f "$root/$file" ] || package_fault "$deb" "/$file is missing"
    done
    [ -d "$root/usr/share/Quillet" ] && [ -z "$(ls -A "$root/usr/share/Quillet")" ] ||
        package_fault "$deb" "/usr/share/Quillet/ is not an empty folder"
    gzip --test "$root"/usr/share/man/man1/*.gz || package_fault "$deb" "a manual page is damaged"
    grep -q '^Exec=quillet$' "${desktop[0]}" ||
        package_fault "$deb" "the desktop file does not start quillet"

    desktop-file-validate "${desktop[0]}" || package_fault "$deb" "desktop-file-validate refused it"
    appstreamcli validate --no-net "$metainfo" >"$root.appstream" ||
        { cat "$root.appstream" >&2; package_fault "$deb" "appstreamcli refused its metadata"; }
    # Also holds the metadata's id against its file name and the desktop file.
    appstreamcli validate-tree --no-net "$root" >"$root.appstream" ||
        { cat "$root.appstream" >&2; package_fault "$deb" "appstreamcli refused the installed tree"; }

    # The packaged programs themselves, without a display.
    [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/quillet" --version)" = "quillet $version" ] ||
        package_fault "$deb" "quillet --version does not print the package version $version"
    [ "$("$root/usr/bin/quillet-cli" --version)" = "quillet-cli $version" ] ||
        package_fault "$deb" "quillet-cli --version does not print the package version $version"
    output=$("$root/usr/bin/quillet-cli" keys hp10c CLx 2 ENTER 3 +)
    [ "$output" = " 5.0000" ] ||
        package_fault "$deb" "quillet-cli keys hp10c CLx 2 ENTER 3 + printed \"$output\", not \" 5.0000\""
    echo "$(basename "$deb"): files in place and valid; quillet-cli keys hp10c CLx 2 ENTER 3 + printed \"$output\""
}
