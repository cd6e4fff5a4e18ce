# The test tools of the Windows build: GoogleTest built from Debian's sources with the cross
# compiler, the host's JSON library (headers only), and every test program run in Wine.

# GoogleTest's own code is built without the project's warning set.
get_directory_property(quillaro_compile_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${quillaro_compile_options}")

# find_package(nlohmann_json) finds a package of its own that points at the host's headers,
# alone in an include folder so no other host header can stand in for a Windows one.
set(quillaro_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${quillaro_host_headers})
file(CREATE_LINK /usr/include/nlohmann ${quillaro_host_headers}/nlohmann SYMBOLIC)
file(WRITE ${CMAKE_BINARY_DIR}/host-packages/nlohmann_jsonConfig.cmake "
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${quillaro_host_headers})
endif()
")
set(nlohmann_json_DIR ${CMAKE_BINARY_DIR}/host-packages CACHE PATH "" FORCE)

# Test programs run in Wine, in the project's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)

# Every start of a Windows program costs a Wine start: a test program is one test, not one test
# per test case. Each runs in Wine, and is labelled so whatever label the suite has natively.
function(gtest_discover_tests target)
  cmake_parse_arguments(arg "NO_PRETTY_VALUES" "" "PROPERTIES" ${ARGN})
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES ${arg_PROPERTIES} LABELS wine)
endfunction()
