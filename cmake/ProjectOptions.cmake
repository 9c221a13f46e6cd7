# The compile options every target of the project shares, in one interface target instead of global flags.
add_library(centrovka_options INTERFACE)
target_compile_features(centrovka_options INTERFACE cxx_std_20)
target_compile_options(centrovka_options INTERFACE $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -pedantic>)

# The program and its generators say which encoding every text has: no silent conversion between
# QString and bytes, and no narrowing in a signal's connection. The tests may write plain literals.
add_library(centrovka_qt_strict INTERFACE)
target_compile_definitions(centrovka_qt_strict INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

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
      cmake_path(RELATIVE_PATH source_dir BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder)
      if(NOT folder MATCHES "^(tests|bench|fuzz)(/|$)")
        target_link_libraries(${target} PRIVATE centrovka_qt_strict)
      endif()
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    centrovka_apply_options(${subdirectory})
  endforeach()
endfunction()
