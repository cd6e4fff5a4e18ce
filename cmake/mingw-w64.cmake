# Cross-building the Windows programs on Debian with mingw-w64 (64-bit, POSIX thread model, so
# that std::mutex and std::thread exist). Runtime libraries are linked in: the programs need
# nothing on the Windows machine but the system's own DLLs.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLARO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILLARO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLARO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLARO_MINGW_TRIPLE}-windres)

# Headers and libraries come from the mingw-w64 tree only, never from the Linux host.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLARO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# ctest and gtest run the test programs in Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
