# The Debian package, made by CPack from what `cmake --install` puts in place: run
# `cpack --config <build>/CPackConfig.cmake` (scripts/package does, in a Release tree).
include(GNUInstallDirs)
set(QUILLET_MAINTAINER "The Quillet developers <quillet@users.noreply.github.com>")
# The first Debian revision of the version: Debian keeps the package's changelog as
# changelog.Debian, which belongs to a package with a revision.
set(QUILLET_PACKAGE_REVISION 1)
set(QUILLET_PACKAGE_VERSION ${PROJECT_VERSION}-${QUILLET_PACKAGE_REVISION})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VENDOR "The Quillet developers")
set(CPACK_PACKAGE_CONTACT "${QUILLET_MAINTAINER}")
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
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUILLET_PACKAGE_REVISION})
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

# What Debian wants of every package in /usr/share/doc/<package>: the copyright file in the
# machine-readable format, and the changelog compressed as far as gzip goes, without a time stamp.
if(NOT QUILLET_LICENCE STREQUAL "GPL-3.0-or-later")
    message(FATAL_ERROR "resources/debian/copyright.in states the GPL 3.0 or later, not "
                        "${QUILLET_LICENCE}")
endif()
string(SUBSTRING ${QUILLET_RELEASE_DATE} 0 4 QUILLET_RELEASE_YEAR)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${QUILLET_RELEASE_DATE}
    OUTPUT_VARIABLE QUILLET_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(package_docs ${CMAKE_BINARY_DIR}/package-docs)
set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
configure_file(resources/debian/copyright.in ${package_docs}/copyright @ONLY)
configure_file(resources/debian/changelog.in ${package_docs}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${package_docs}/changelog.Debian.gz
    COMMAND gzip -9 --no-name --force --keep ${package_docs}/changelog.Debian
    DEPENDS ${package_docs}/changelog.Debian
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${package_docs}/changelog.Debian.gz)
install(FILES ${package_docs}/copyright ${package_docs}/changelog.Debian.gz
    DESTINATION ${package_doc_dir})
# Warnings of lintian that do not apply, each with its reason.
install(FILES resources/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${CPACK_PACKAGE_NAME})
