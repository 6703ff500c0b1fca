# AddressSanitizer and UndefinedBehaviorSanitizer over every target, built by GCC or clang.
# Included before the targets are defined; tubesweep_keep_libraries_loaded() runs after them.

include(${CMAKE_CURRENT_LIST_DIR}/CollectExecutables.cmake)

add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# TUBESWEEP_ASAN_PRELOAD: what LD_PRELOAD must name before any library preloaded into a program,
# since AddressSanitizer refuses to start unless its runtime is loaded first. GCC links the
# shared runtime; clang links its own into each program, where a preloaded module finds it, so
# there is nothing to name (GCC's libasan.so, which clang's -print-file-name answers, is a
# different runtime that the program refuses).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE TUBESWEEP_ASAN_PRELOAD OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
  set(TUBESWEEP_ASAN_PRELOAD "")
endif()

# GLX unloads the driver before LeakSanitizer looks, and its leaks then come from an
# <unknown module> that no suppression can name; every program keeps its libraries loaded.
function(tubesweep_keep_libraries_loaded)
  add_library(tubesweep_keep_libraries_loaded OBJECT
    ${PROJECT_SOURCE_DIR}/cmake/KeepLibrariesLoaded.c)
  tubesweep_warnings(tubesweep_keep_libraries_loaded)
  tubesweep_collect_executables(${PROJECT_SOURCE_DIR} executables)
  foreach(target IN LISTS executables)
    target_link_libraries(${target} PRIVATE tubesweep_keep_libraries_loaded)
  endforeach()
endfunction()
