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
