# The installation's names, written once in platform/base/InstallationNames.txt, one Name=value a
# line. Each becomes the CMake variable QUILLARO_Name; from them come
#   <build>/generated/InstallationNames.h  for the programs, from platform/base/InstallationNames.h.in
#   <build>/installation-names.sh          for the install step and the scripts: name_Name='value',
#                                          with the product as name_Product, name_ProductVersion
#                                          and name_ProductTitle
# A line that is not a name, or a name that the header does not declare (or the other way
# round), stops the configuration rather than going missing.
set(_names_file ${PROJECT_SOURCE_DIR}/platform/base/InstallationNames.txt)
set(_names_template ${PROJECT_SOURCE_DIR}/platform/base/InstallationNames.h.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_names_file})

set(_names_shell "# Generated from platform/base/InstallationNames.txt and project(); for scripts.\n")
string(APPEND _names_shell "name_Product='${PROJECT_NAME}'\n"
                           "name_ProductVersion='${PROJECT_VERSION}'\n"
                           "name_ProductTitle='${QUILLARO_TITLE}'\n")
set(_names)
file(STRINGS ${_names_file} _lines)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^[ \t]*(#.*)?$")
    continue()
  endif()
  # Values go into C++ strings and single-quoted shell words: no quotes of either kind.
  if(NOT _line MATCHES "^([A-Za-z]+)=([^'\"]+)$")
    message(FATAL_ERROR "${_names_file}: not a Name=value line: ${_line}")
  endif()
  set(QUILLARO_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  list(APPEND _names ${CMAKE_MATCH_1})
  string(APPEND _names_shell "name_${CMAKE_MATCH_1}='${CMAKE_MATCH_2}'\n")
endforeach()

file(READ ${_names_template} _template)
string(REGEX MATCHALL "@QUILLARO_[A-Za-z]+@" _declared "${_template}")
list(TRANSFORM _declared REPLACE "^@QUILLARO_([A-Za-z]+)@$" "\\1")
foreach(_name IN LISTS _declared)
  if(NOT _name IN_LIST _names)
    message(FATAL_ERROR "${_names_file} gives no value for ${_name}")
  endif()
endforeach()
foreach(_name IN LISTS _names)
  if(NOT _name IN_LIST _declared)
    message(FATAL_ERROR "${_names_template} declares no ${_name}")
  endif()
endforeach()

configure_file(${_names_template} ${PROJECT_BINARY_DIR}/generated/InstallationNames.h @ONLY)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/installation-names.sh CONTENT "${_names_shell}" @ONLY)
