# Installs the build into a scratch prefix, checks that only the libraries' package and the
# programs went there, then configures, builds and runs the consumer project against it.
set(prefix ${SCRATCH_DIR}/prefix)
file(REMOVE_RECURSE ${SCRATCH_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "exit status ${status}: ${command}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Headers of the four libraries, their archives and the config files; nothing of the demo's
# modules, the tests or the benchmarks. Programs may go to bin.
set(allowed
  "^${INCLUDEDIR}/tubesweep/(math|geometry|gl|util)/[^/]+\\.(h|inc)$"
  "^${LIBDIR}/libtubesweep_(math|geometry|gl|util)\\.a$"
  "^${LIBDIR}/cmake/tubesweep/[^/]+\\.cmake$"
  "^${BINDIR}/[^/]+$")
file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
foreach(file IN LISTS installed)
  set(known FALSE)
  foreach(pattern IN LISTS allowed)
    if(file MATCHES "${pattern}")
      set(known TRUE)
    endif()
  endforeach()
  if(NOT known)
    message(FATAL_ERROR "installed but not part of the package: ${file}")
  endif()
endforeach()
foreach(expected ${INCLUDEDIR}/tubesweep/geometry/Pipe.h ${INCLUDEDIR}/tubesweep/gl/glEntryPoints.inc
                 ${LIBDIR}/cmake/tubesweep/tubesweepConfigVersion.cmake)
  if(NOT EXISTS ${prefix}/${expected})
    message(FATAL_ERROR "not installed: ${expected}")
  endif()
endforeach()

# No package registry: only the scratch prefix may provide tubesweep.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${SCRATCH_DIR}/build
  -DCMAKE_PREFIX_PATH=${prefix}
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
load_cache(${SCRATCH_DIR}/build READ_WITH_PREFIX found_ tubesweep_DIR)
if(NOT found_tubesweep_DIR STREQUAL "${prefix}/${LIBDIR}/cmake/tubesweep")
  message(FATAL_ERROR "the consumer found tubesweep in ${found_tubesweep_DIR}, not in ${prefix}")
endif()
run(${CMAKE_COMMAND} --build ${SCRATCH_DIR}/build)
run(${SCRATCH_DIR}/build/consumer)

file(REMOVE_RECURSE ${SCRATCH_DIR})
