# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix flavour, whose
# std::thread and std::mutex work):  cmake -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RAFTMERE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RAFTMERE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RAFTMERE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${RAFTMERE_MINGW_TRIPLE}-windres)

# Libraries and headers for Windows only; programs (the build's own tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${RAFTMERE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything linked in, so that a program runs on a Windows machine with nothing installed:
# the C++ runtime and the threads library included.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
