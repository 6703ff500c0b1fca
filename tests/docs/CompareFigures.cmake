# Draws the figures afresh into a scratch folder and compares them, byte for byte and one for
# one, with the committed ones.
file(REMOVE_RECURSE ${SCRATCH_DIR})
file(MAKE_DIRECTORY ${SCRATCH_DIR})
execute_process(COMMAND ${FIGURES_PROGRAM} ${SCRATCH_DIR} OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FIGURES_PROGRAM} failed with ${status}")
endif()

file(GLOB drawn RELATIVE ${SCRATCH_DIR} ${SCRATCH_DIR}/*.svg)
file(GLOB committed RELATIVE ${COMMITTED_DIR} ${COMMITTED_DIR}/*.svg)
if(NOT drawn STREQUAL committed)
  message(FATAL_ERROR "docs/figures holds ${committed}, the program draws ${drawn}: run ./scripts/figures")
endif()
foreach(name IN LISTS drawn)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH_DIR}/${name}
                          ${COMMITTED_DIR}/${name} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "docs/figures/${name} is not what the geometry draws now: run ./scripts/figures")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH_DIR})
