# Files that are installed compressed (manual pages, the changelog): each is
# made at build time with `gzip -9n` (best compression, no name or time
# stamp, so every build of the same text gives the same bytes).
include_guard(GLOBAL)
find_program(QMX_GZIP gzip REQUIRED)

# qmx_install_compressed(TARGET <name> DESTINATION <dir> FILES <file>...):
# <file>.gz for each file, made by the target <name>, installed in <dir>.
function(qmx_install_compressed)
  cmake_parse_arguments(ARG "" "TARGET;DESTINATION" "FILES" ${ARGN})
  set(outputs)
  foreach(file ${ARG_FILES})
    get_filename_component(name ${file} NAME)
    get_filename_component(source ${file} ABSOLUTE)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name})
    set(output ${copy}.gz)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
      COMMAND ${QMX_GZIP} -9nf ${copy}
      DEPENDS ${source}
      COMMENT "Compressing ${name}"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${outputs})
  install(FILES ${outputs} DESTINATION ${ARG_DESTINATION})
endfunction()
