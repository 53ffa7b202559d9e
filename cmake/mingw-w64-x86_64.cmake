# Cross-builds tad3.exe for 64-bit Windows with Debian's MinGW-w64
# (package g++-mingw-w64-x86-64). Tests of the built program run it
# through wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAD3_MINGW_PREFIX x86_64-w64-mingw32)
# The POSIX thread model variant, which Debian installs under this name.
find_program(CMAKE_CXX_COMPILER NAMES ${TAD3_MINGW_PREFIX}-g++-posix ${TAD3_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TAD3_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TAD3_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TAD3_WINE NAMES wine wine64)
if(TAD3_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TAD3_WINE})
endif()
