# The Debian package, made by CPack from what `cmake --install` puts in place: run
# `cpack --config <build>/CPackConfig.cmake` (scripts/package does, in a Release tree).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VENDOR "The Quillet developers")
set(CPACK_PACKAGE_CONTACT "The Quillet developers <quillet@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows the long description as it is written: lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Quillet shows one of five pocket calculators in a window the size of the"
    "calculator, played with the mouse or from the computer keyboard. Continuous"
    "memory survives restarts; user programs are saved to and loaded from readable"
    "text files."
    "The HP-11C, HP-12C, HP-15C and HP-16C run their own firmware, a ROM object file"
    "the user supplies: the package contains none. The HP-10C runs on an engine of"
    "Quillet's own. quillet-cli runs the calculators without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from the binaries; Qt's platform plugins are loaded at run time, so no
# binary names them, and without them there is no window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# Qt's own texts, such as the file dialog's, in German; without them Qt speaks English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
# Qt's Wayland platform, only suggested: without it Qt runs Quillet through XWayland, which
# under GNOME gives the dialogs GNOME's own title bars and lets the window keep its place; with
# it the dialogs get Qt's fallback title bars there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS qt6-wayland)
include(CPack)
