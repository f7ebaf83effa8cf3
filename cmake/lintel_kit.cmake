# The framework as a kit other doors build on: cmake --install lays out
# liblintel.a, the public headers, a CMake package (find_package(Lintel) gives
# Lintel::lintel) and lintel.pc, all with paths relative to the prefix, in
# the component that makes the liblintel-dev package.
include(CMakePackageConfigHelpers)

set(LINTEL_VERSION 4.0)
set(LINTEL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Lintel)

install(TARGETS lintel EXPORT LintelTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lintel)
install(DIRECTORY include/lintel DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT lintel)
install(EXPORT LintelTargets NAMESPACE Lintel:: DESTINATION ${LINTEL_CMAKE_DIR} COMPONENT lintel)

configure_package_config_file(cmake/LintelConfig.cmake.in
  ${CMAKE_BINARY_DIR}/LintelConfig.cmake INSTALL_DESTINATION ${LINTEL_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/LintelConfigVersion.cmake
  VERSION ${LINTEL_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/LintelConfig.cmake ${CMAKE_BINARY_DIR}/LintelConfigVersion.cmake
  DESTINATION ${LINTEL_CMAKE_DIR} COMPONENT lintel)

# lintel.pc finds the prefix from its own place, so the kit may be moved.
file(RELATIVE_PATH LINTEL_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(cmake/lintel.pc.in ${CMAKE_BINARY_DIR}/lintel.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/lintel.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT lintel)

debian_package_docs(liblintel-dev COMPONENT lintel)
install(FILES docs/lintel.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/liblintel-dev COMPONENT lintel)
install(DIRECTORY examples/topten DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/liblintel-dev/examples
  COMPONENT lintel)
