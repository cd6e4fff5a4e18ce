# Warnings are errors-in-waiting: every target of the project gets the same strict set, and the
# test build (scripts/test.sh) refuses to build with any of them.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
                    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual)

option(QUILLARO_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
if(QUILLARO_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

if(QUILLARO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QUILLARO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILLARO_FUZZ needs clang's libFuzzer: configure with CMAKE_CXX_COMPILER=clang++")
  endif()
  # libFuzzer's coverage counters in every library; only the fuzz targets link libFuzzer itself,
  # so the helper program keeps its own main. Optimised a little: three times the inputs a second
  # of what an unoptimised build runs.
  add_compile_options(-fsanitize=fuzzer-no-link -O1)
endif()

if(WIN32)
  # <windows.h> without its min and max macros and without the headers nobody here uses.
  add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN)
endif()
