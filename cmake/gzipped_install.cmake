# prnbar_install_gzipped(FILE DESTINATION) compresses FILE, a file of the build folder, whenever
# it changes (gzip -n keeps no name or time stamp, so equal files give equal archives) and
# installs FILE.gz in DESTINATION, the way Debian wants manual pages and changelogs.
find_program(PRNBAR_GZIP gzip REQUIRED)

function(prnbar_install_gzipped file destination)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${file}.gz
                     COMMAND ${PRNBAR_GZIP} -9nkf ${file}
                     DEPENDS ${file}
                     COMMENT "Compressing ${name}")
  add_custom_target(gzip_${name} ALL DEPENDS ${file}.gz)
  install(FILES ${file}.gz DESTINATION ${destination})
endfunction()
