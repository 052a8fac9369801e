# Builds for 32-bit x86 with the i686 cross compiler of this machine, against the libraries and
# headers of an i386 root (ORVEX_I386_SYSROOT). scripts/i386.sh uses it where this kernel cannot
# run 32-bit programs at full speed; the tests then run inside that root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

if(NOT ORVEX_I386_SYSROOT)
  set(ORVEX_I386_SYSROOT "$ENV{ORVEX_I386_SYSROOT}")
endif()
if(NOT ORVEX_I386_SYSROOT)
  message(FATAL_ERROR "ORVEX_I386_SYSROOT names no i386 root")
endif()
set(ORVEX_I386_SYSROOT "${ORVEX_I386_SYSROOT}" CACHE PATH "The i386 root to build against")

set(CMAKE_SYSROOT "${ORVEX_I386_SYSROOT}")
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

# Libraries, headers and package files come from the root; programs run at build time are this
# machine's.
set(CMAKE_FIND_ROOT_PATH "${ORVEX_I386_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ORVEX_I386_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${ORVEX_I386_SYSROOT}/usr/lib/i386-linux-gnu/pkgconfig:${ORVEX_I386_SYSROOT}/usr/share/pkgconfig")

# The plain name, so that tests which run it at test time find it inside the root as well; this
# machine's nm reads 32-bit x86 objects too.
set(CMAKE_NM /usr/bin/nm CACHE FILEPATH "nm for the tests")
