# The Debian package, built by `cpack -G DEB` (tools/package.sh):
# build/qx70_<version>_<arch>.deb. Its Depends come from the programs
# themselves (dpkg-shlibdeps); the desktop, icon and MIME databases are brought
# up to date by the triggers of the packages that own them, so the package
# needs no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qx70)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The QX70 programming tool developers")
set(CPACK_PACKAGE_CONTACT "${QX70_PACKAGE_MAINTAINER}")
# GPL-3.0-or-later; the package carries the notice in
# /usr/share/doc/qx70/copyright, which points at Debian's copy of the text.
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming tool for QX70 handheld radios")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads the memory of a QX70 handheld two-way radio through its serial\n"
    "programming cable, edits the 199 memory channels (frequencies, CTCSS and\n"
    "DCS signalling, lockout, scan, power, names) and the radio-wide settings,\n"
    "and writes the memory back. The memory is kept in data files and prints\n"
    "as a channel list. The program speaks English and Chinese.\n"
    "\n"
    "The package holds the desktop program qx70, the command-line tool\n"
    "qx70-cli for scripts, and qx70-radio-sim, a simulated radio on a\n"
    "pseudo-terminal for trying both without a radio.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QX70_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Chinese texts need a font that has the characters.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
