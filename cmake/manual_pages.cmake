# The manual pages: each man/NAME.SECTION.in is configured into the build folder with the
# project's version and installed compressed in its section.
include(${CMAKE_CURRENT_LIST_DIR}/gzipped_install.cmake)
file(GLOB PRNBAR_MAN_TEMPLATES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/man/*.in)
foreach(template ${PRNBAR_MAN_TEMPLATES})
  get_filename_component(page ${template} NAME_WLE)
  string(REGEX REPLACE "^.*\\." "" section ${page})
  configure_file(${template} ${CMAKE_CURRENT_BINARY_DIR}/man/${page} @ONLY)
  prnbar_install_gzipped(${CMAKE_CURRENT_BINARY_DIR}/man/${page} ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
