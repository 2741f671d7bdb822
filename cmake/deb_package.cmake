# A Debian package of everything the install rules install: `cpack -G DEB` in the build folder
# writes prnbar_VERSION-1_ARCH.deb, its library dependencies found by dpkg-shlibdeps.
set(PRNBAR_PACKAGE_MAINTAINER "PRNBAR maintainers <maintainers@prnbar.invalid>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME prnbar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print program sources as banded listings on a PCL laser printer")
set(CPACK_PACKAGE_DESCRIPTION
    "prnbar prints source files as listings on a printer that understands HP PCL: landscape, a
16.6-pitch line-printer font, grey bands like continuous listing paper, five-digit line
numbers and a header with the date, the file name and the page number on every page.")
set(CPACK_PACKAGE_CONTACT "${PRNBAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# prnbar-render and the pdf: printer port draw their text in DejaVu Sans Mono.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# A print queue is the usual way to a printer, but a device, a socket or a file serve too.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
include(CPack)
