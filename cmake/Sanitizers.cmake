# AddressSanitizer and UndefinedBehaviorSanitizer over every target when TUBESWEEP_SANITIZE is
# on, built by GCC or clang. Included before the targets are defined;
# tubesweep_keep_libraries_loaded() runs after them.

include(${CMAKE_CURRENT_LIST_DIR}/CollectExecutables.cmake)

set(TUBESWEEP_ASAN_PRELOAD "")
if(TUBESWEEP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # GCC says so with __SANITIZE_ADDRESS__, clang with __has_feature: one name for both.
  add_compile_definitions(TUBESWEEP_ADDRESS_SANITIZER)

  # TUBESWEEP_ASAN_PRELOAD: what LD_PRELOAD must name before any library preloaded into a
  # program, since AddressSanitizer refuses to start unless its runtime is loaded first. GCC
  # links the shared runtime. clang links its own into each program, so there is nothing to
  # name: GCC's libasan.so, which clang's -print-file-name answers, is a runtime the program
  # refuses.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
      OUTPUT_VARIABLE TUBESWEEP_ASAN_PRELOAD OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()

# tubesweep_unsanitized(TARGET): a library preloaded into programs to watch them, built without
# the sanitizers. It loads into whatever they start as well, such as the sanitizers' own
# symbolizer, where a clang-sanitized library would miss the runtime only the program holds.
function(tubesweep_unsanitized target)
  if(TUBESWEEP_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()

# GLX unloads the driver before LeakSanitizer looks, and its leaks then come from an
# <unknown module> that no suppression can name; every program keeps its libraries loaded.
function(tubesweep_keep_libraries_loaded)
  if(NOT TUBESWEEP_SANITIZE)
    return()
  endif()
  add_library(tubesweep_keep_libraries_loaded OBJECT
    ${PROJECT_SOURCE_DIR}/cmake/KeepLibrariesLoaded.c)
  tubesweep_warnings(tubesweep_keep_libraries_loaded)
  tubesweep_collect_executables(${PROJECT_SOURCE_DIR} executables)
  foreach(target IN LISTS executables)
    target_link_libraries(${target} PRIVATE tubesweep_keep_libraries_loaded)
  endforeach()
endfunction()
