# The libraries as a CMake package: `cmake --install` puts their headers, static libraries and
# tubesweepConfig.cmake under the prefix, and another project uses them with
# find_package(tubesweep CONFIG REQUIRED) and the targets tubesweep::math, ::geometry, ::util
# and ::gl. The demo and the mesh tool go to bin; tests, benchmarks and the mesh tool's own
# library are never installed.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TUBESWEEP_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/tubesweep)
# Under a folder of its own, so the generic folder names (math, util) cannot collide with
# another package's; includes stay rooted as in the source tree ("geometry/Pipe.h").
set(TUBESWEEP_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/tubesweep)

# Each library by its folder, which is also its name in the package: tubesweep_gl is
# tubesweep::gl, its headers gl/*.h.
foreach(name math geometry util gl)
  set_target_properties(tubesweep_${name} PROPERTIES EXPORT_NAME ${name})
  install(TARGETS tubesweep_${name} EXPORT tubesweepTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${TUBESWEEP_INSTALL_INCLUDEDIR})
  # The entry-point list (.inc) is read by the gl headers themselves.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/${name}/
    DESTINATION ${TUBESWEEP_INSTALL_INCLUDEDIR}/${name}
    FILES_MATCHING PATTERN "*.h" PATTERN "*.inc")
endforeach()

install(TARGETS tubesweep RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tubesweep-mesh)
  install(TARGETS tubesweep-mesh RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT tubesweepTargets NAMESPACE tubesweep:: DESTINATION ${TUBESWEEP_INSTALL_CMAKEDIR})

# The GL the gl library links, for the config file to find again: GLVND's libraries with GLX,
# or the one system library elsewhere (opengl32 on Windows).
set(TUBESWEEP_OPENGL_FIND_ARGUMENTS "")
if(TARGET OpenGL::GLX)
  set(TUBESWEEP_OPENGL_FIND_ARGUMENTS " COMPONENTS OpenGL GLX")
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tubesweepConfig.cmake.in
  ${PROJECT_BINARY_DIR}/tubesweepConfig.cmake
  INSTALL_DESTINATION ${TUBESWEEP_INSTALL_CMAKEDIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tubesweepConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/tubesweepConfig.cmake
  ${PROJECT_BINARY_DIR}/tubesweepConfigVersion.cmake
  DESTINATION ${TUBESWEEP_INSTALL_CMAKEDIR})
