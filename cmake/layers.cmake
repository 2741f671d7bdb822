# Each layer of src/ is a static library of its own that sees only its own headers and those of
# the layers it is linked to. A layer's include root is a folder of the build holding one link,
# to its own folder of src/, so an include that points up or sideways finds no header and fails to
# build. src/ itself is never an include folder.
#
#   prnbar_layer(NAME [USES LAYER...] [EXCLUDE REGEX...])
# makes prnbar_NAME from src/NAME/**.cpp (less the EXCLUDE matches), linked PUBLIC to
# prnbar_LAYER for each LAYER it uses.
function(prnbar_layer name)
  cmake_parse_arguments(LAYER "" "" "USES;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  foreach(pattern ${LAYER_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(prnbar_${name} STATIC ${sources})
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC)
  target_include_directories(prnbar_${name} PUBLIC ${root})
  foreach(used ${LAYER_USES})
    target_link_libraries(prnbar_${name} PUBLIC prnbar_${used})
  endforeach()
endfunction()
