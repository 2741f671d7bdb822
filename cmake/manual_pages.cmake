# The manual pages: each man/NAME.SECTION.in is configured into the build folder with the
# project's version, compressed there (gzip -n: no name or time stamp, so equal sources give
# equal files) and installed in its section.
find_program(PRNBAR_GZIP gzip REQUIRED)
file(GLOB PRNBAR_MAN_TEMPLATES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/man/*.in)
set(PRNBAR_MAN_PAGES)
foreach(template ${PRNBAR_MAN_TEMPLATES})
  get_filename_component(page ${template} NAME_WLE)
  string(REGEX REPLACE "^.*\\." "" section ${page})
  set(configured ${CMAKE_CURRENT_BINARY_DIR}/man/${page})
  configure_file(${template} ${configured} @ONLY)
  add_custom_command(OUTPUT ${configured}.gz
                     COMMAND ${PRNBAR_GZIP} -9nkf ${configured}
                     DEPENDS ${configured}
                     COMMENT "Compressing the manual page ${page}")
  list(APPEND PRNBAR_MAN_PAGES ${configured}.gz)
  install(FILES ${configured}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${PRNBAR_MAN_PAGES})
