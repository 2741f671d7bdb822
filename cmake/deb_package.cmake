# A Debian package of everything the install rules install: `cpack -G DEB` in the build folder
# writes prnbar_VERSION_ARCH.deb, its library dependencies found by dpkg-shlibdeps. It is a native
# package (a version without a Debian revision): the project packages itself, from its own tree.
# The documentation folder holds what Debian asks of every package: the copyright file and the
# package's changelog.
include(${CMAKE_CURRENT_LIST_DIR}/gzipped_install.cmake)

set(PRNBAR_PACKAGE_MAINTAINER "PRNBAR maintainers <maintainers@prnbar.invalid>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME prnbar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print program sources as banded listings on a PCL laser printer")
# Debian shows the description as it stands: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "prnbar prints source files as listings on a printer that understands HP PCL:
landscape, a 16.6-pitch line-printer font, grey bands like continuous listing
paper, five-digit line numbers and a header with the date, the file name and
the page number on every page. prnbar-render draws such a printer stream into
a PDF or into page pictures, for printers without PCL.")
set(CPACK_PACKAGE_CONTACT "${PRNBAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# prnbar-render and the pdf: printer port draw their text in DejaVu Sans Mono.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# A print queue is the usual way to a printer, but a device, a socket or a file serve too.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The changelog in Debian's format: one entry, for this version, dated when the build was
# configured (or at SOURCE_DATE_EPOCH, for a reproducible package).
string(TIMESTAMP PRNBAR_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog.in
               ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog @ONLY)
prnbar_install_gzipped(${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR})
include(CPack)
