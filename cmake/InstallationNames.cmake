# The installation's names come from platform/InstallationNames.h, the one place they are
# written. Each `inline constexpr char Name[] = "value";` line there becomes the CMake
# variable QUILLARO_Name, and all of them a shell fragment for the install step:
# <build>/installation-names.sh, assigning name_Name='value'.
set(_names_header ${PROJECT_SOURCE_DIR}/platform/InstallationNames.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_names_header})
set(_name_pattern "^inline constexpr char ([A-Za-z]+)\\[\\] = \"([^\"\\\\']*)\";$")
file(STRINGS ${_names_header} _name_lines REGEX "${_name_pattern}")
set(_names_shell "# Generated from platform/InstallationNames.h; sourced by scripts/install.sh.\n")
foreach(_line IN LISTS _name_lines)
  string(REGEX MATCH "${_name_pattern}" _ "${_line}")
  set(QUILLARO_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  string(APPEND _names_shell "name_${CMAKE_MATCH_1}='${CMAKE_MATCH_2}'\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/installation-names.sh CONTENT "${_names_shell}" @ONLY)
foreach(_required MainProgram Uninstaller DiskHelper HelpPage License Marker SystemHelperFolder)
  if(NOT DEFINED QUILLARO_${_required})
    message(FATAL_ERROR "${_names_header} names no ${_required}")
  endif()
endforeach()
