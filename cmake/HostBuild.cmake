# A cross build with CENTROVKA_HOST_BUILD set copies what the generators would write from the same path
# in the host build, which must have built it (tools/windows.sh builds it first).
function(centrovka_take_from_host output)
  file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${output})
  set(source ${CENTROVKA_HOST_BUILD}/${relative})
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
    DEPENDS ${source}
    COMMENT "Taking ${relative} from the host build"
    VERBATIM)
endfunction()
