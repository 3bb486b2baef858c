# Cross build for 32-bit Windows with Debian's MinGW-w64.
# The -posix compilers: only they have std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZELLORY_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZELLORY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELLORY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZELLORY_MINGW_PREFIX}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

set(CMAKE_FIND_ROOT_PATH /usr/${ZELLORY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests built for the target run under Wine.
find_program(ZELLORY_WINE wine)
if(ZELLORY_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZELLORY_WINE})
endif()

# The libraries built for the target by scripts/windows-deps.sh.
if(ZELLORY_WIN_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ZELLORY_WIN_DEPS})
endif()
