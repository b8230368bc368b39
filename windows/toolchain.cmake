# Cross-compiling for 64-bit Windows with Debian's mingw-w64 toolchain (g++-mingw-w64-x86-64-posix: the POSIX
# thread model, which std::thread and std::mutex need). Used by scripts/install-windows-deps for the libraries
# and by the windows preset for Ludovant itself. Libraries are looked up in the mingw sysroot and in the
# cross-built dependencies (LUDOVANT_WINDOWS_DEPS, build/windows-deps/prefix by default), never on the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT LUDOVANT_WINDOWS_DEPS)
    get_filename_component(LUDOVANT_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps/prefix" ABSOLUTE)
endif()
set(LUDOVANT_WINDOWS_DEPS "${LUDOVANT_WINDOWS_DEPS}" CACHE PATH "Prefix of the cross-built Windows libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LUDOVANT_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${LUDOVANT_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the .pc files of the cross-built libraries only.
set(ENV{PKG_CONFIG_LIBDIR} "${LUDOVANT_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
