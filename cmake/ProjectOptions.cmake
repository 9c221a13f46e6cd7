# The compile options every target of the project shares, in one interface target instead of global flags.
add_library(centrovka_options INTERFACE)
target_compile_features(centrovka_options INTERFACE cxx_std_20)
target_compile_options(centrovka_options INTERFACE $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -pedantic>)

# Links centrovka_options into every compiled target defined under `dir` from the project's own sources,
# so that no target added later can miss the warnings; targets of other projects built along (GoogleTest's
# sources in a cross build) keep their own options.
function(centrovka_apply_options dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(source_dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source_dir}" ours)
    if(ours AND type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE centrovka_options)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    centrovka_apply_options(${subdirectory})
  endforeach()
endfunction()
