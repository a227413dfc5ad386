# Shared by the MinGW-w64 toolchain files; QUERLO_MINGW_TRIPLE names the target.
# The -posix compilers use winpthread for std::thread and friends; the top-level CMakeLists
# links it, libgcc and libstdc++ statically so that only Windows' own DLLs are imported.
set(CMAKE_C_COMPILER ${QUERLO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUERLO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUERLO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUERLO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
