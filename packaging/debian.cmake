# What a Debian package holds beside its programs: manual pages and the
# changelog gzipped as Debian wants them (-9n: no name or time stamp, so the
# same source gives the same bytes), and the copyright file.

add_custom_target(gzipped_for_debian ALL)

# gzip_for_debian(SOURCE OUTPUT): OUTPUT, built with the default target, is
# SOURCE gzipped.
function(gzip_for_debian source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  get_filename_component(name ${output} NAME)
  add_custom_target(gzip_${name} DEPENDS ${output})
  add_dependencies(gzipped_for_debian gzip_${name})
endfunction()

gzip_for_debian(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/changelog.gz)

# debian_package_docs(PACKAGE [COMPONENT component]): installs the changelog
# and the copyright file where the package PACKAGE keeps its documentation;
# with its files in the install component given, when it has one.
function(debian_package_docs package)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" COMPONENT "")
  set(component)
  if(arg_COMPONENT)
    set(component COMPONENT ${arg_COMPONENT})
  endif()
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} ${component})
endfunction()
