# Shared build settings: warnings, sanitizers, ccache and the layer-library helper.

find_program(ORVEX_CCACHE ccache)
if(ORVEX_CCACHE)
  # The sloppiness lets ccache keep the precompiled headers and the sources compiled with them.
  set(ORVEX_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${ORVEX_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${ORVEX_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ORVEX_CCACHE_LAUNCHER})
endif()

if(ORVEX_SANITIZE AND ORVEX_TSAN)
  message(FATAL_ERROR "ORVEX_SANITIZE and ORVEX_TSAN cannot be combined")
endif()
if((ORVEX_SANITIZE OR ORVEX_TSAN) AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-O1 -g1)
endif()
# Debug information of the optimised build: line tables and functions (enough for backtraces and
# sanitizer reports) by default, which compiles in about 40% less time than full information;
# "full" keeps variables and types for a debugger.
set(ORVEX_DEBUG_INFO lines CACHE STRING "Debug information of the RelWithDebInfo build: lines, full or none")
set_property(CACHE ORVEX_DEBUG_INFO PROPERTY STRINGS lines full none)
# The optimisation of the RelWithDebInfo build in place of its -O2 (the 32-bit stage compiles at -O1,
# about a fifth faster; the benchmarks' build keeps -O2).
set(ORVEX_OPTIMIZE "" CACHE STRING "Optimisation option of the RelWithDebInfo build in place of -O2, for example -O1")
if(ORVEX_OPTIMIZE AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  add_compile_options(${ORVEX_OPTIMIZE})
endif()
if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo" AND ORVEX_DEBUG_INFO STREQUAL "lines")
  add_compile_options(-g1)
elseif(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo" AND ORVEX_DEBUG_INFO STREQUAL "none")
  add_compile_options(-g0)
endif()
if(ORVEX_SANITIZE)
  # Without the object-size check, which AddressSanitizer covers, and the alignment check, which no
  # x86 load needs: the two take a fifth of the conversion templates' compile time.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=alignment,object-size -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # One shared runtime in every process, as with gcc: the driver library then links with
    # --no-undefined, and a program that loads it needs nothing of its own. The runtime's folder
    # is not on the loader's path.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir
      OUTPUT_VARIABLE ORVEX_CLANG_RUNTIME_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
    add_link_options(-shared-libsan -Wl,-rpath,${ORVEX_CLANG_RUNTIME_DIR})
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/clang-sanitize-ignore.txt)
  endif()
endif()
if(ORVEX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# lld links the large test programs in about two thirds of gold's time, and gold in about half of
# the default linker's; gold where there is no lld.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ORVEX_LINKER_LLD)
if(ORVEX_LINKER_LLD)
  add_link_options(-fuse-ld=lld)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  check_linker_flag(CXX -fuse-ld=gold ORVEX_LINKER_GOLD)
  if(ORVEX_LINKER_GOLD)
    add_link_options(-fuse-ld=gold)
  endif()
endif()

# Debug sections compressed in objects and programs: uncompressed, the function names in the
# conversion templates' line tables take some 170 MB in every program that links the support library.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
check_cxx_compiler_flag(-gz ORVEX_COMPILER_GZ)
check_linker_flag(CXX -gz ORVEX_LINKER_GZ)
if(ORVEX_COMPILER_GZ AND ORVEX_LINKER_GZ)
  add_compile_options(-gz)
  add_link_options(-gz)
endif()

# 64-bit file offsets and inode numbers on 32-bit targets too: without them, stat and directory
# listings fail with EOVERFLOW on large files and on file systems with large inode numbers.
add_compile_definitions(_FILE_OFFSET_BITS=64)
# On 32-bit x86, double arithmetic in SSE2 registers: the x87 unit's wider intermediates round
# twice and change the digits of number-to-text conversions.
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "86|AMD64")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

# Source file names in texts the library writes (__FILE__) are relative to the tree, never a build path.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# Symbols stay hidden unless a version script or attribute exports them.
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Every warning fails the build, so that one a change brings in is mended where it is made.
option(ORVEX_WERROR "Warnings are errors" ON)
set(ORVEX_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(ORVEX_WERROR)
  list(APPEND ORVEX_WARNINGS -Werror)
endif()
# gcc warns that ThreadSanitizer does not model fences; the fences stay for the other builds.
if(ORVEX_TSAN AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ORVEX_WARNINGS -Wno-tsan)
endif()
# Test, benchmark and fuzz code: case tables leave their trailing members to the defaults.
set(ORVEX_TEST_WARNINGS ${ORVEX_WARNINGS} -Wno-missing-field-initializers)

find_package(Threads REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS filesystem regex date_time)

set(ORVEX_LAYER_PRECOMPILED_HEADERS <algorithm> <atomic> <cstdint> <cstring> <limits> <map> <memory>
  <mutex> <set> <stdexcept> <string> <type_traits> <utility> <vector>)

# orvex_layer(<target> DIRS <dir>... [DEPS <lib>...] [INCLUDES <dir>...] [UNITY_SKIP <source>...])
# One static library per layer, made from every source file under its folders, so work on one
# layer touches only that folder. A layer without sources yet is an interface library.
# Sources compile eight to a unit. The UNITY_SKIP ones (paths relative to the layer's folder)
# define file-local names that a neighbour defines too (a log namespace and class, a helper) and
# compile alone; a new source that collides with a neighbour joins them.
function(orvex_layer target)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;INCLUDES;UNITY_SKIP" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${dir}/*.cpp ${dir}/*.cc ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_compile_options(${target} PRIVATE ${ORVEX_WARNINGS})
    # Most of a layer source's compile time goes on parsing the standard headers: each layer
    # parses the common ones once.
    target_precompile_headers(${target} PRIVATE ${ORVEX_LAYER_PRECOMPILED_HEADERS})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A source compiled in a unit is an included file to the compiler, which then warns about a
    # class of that source whose member has a type of its anonymous namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    foreach(f IN LISTS L_UNITY_SKIP)
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
        message(FATAL_ERROR "${target}: UNITY_SKIP names a missing source ${f}")
      endif()
      set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
    target_include_directories(${target} PUBLIC ${L_INCLUDES})
    target_link_libraries(${target} PUBLIC ${L_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${L_INCLUDES})
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
endfunction()

# orvex_include_root(<var> <folder>... [FILES <folder/header>...])
# A layer's own include root in the build tree: links to the header folders under Include/ that
# the layer may use, and to single headers of a layer above it where the design needs that one
# arrow. A layer cannot include what its root does not show.
function(orvex_include_root var)
  cmake_parse_arguments(R "" "" "FILES" ${ARGN})
  set(root ${CMAKE_CURRENT_BINARY_DIR}/include)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS R_UNPARSED_ARGUMENTS)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/Include/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  foreach(header IN LISTS R_FILES)
    get_filename_component(dir ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/Include/${header} ${root}/${header} SYMBOLIC)
  endforeach()
  set(${var} ${root} PARENT_SCOPE)
endfunction()

# orvex_layer_root(<var>)
# The include root of a layer whose headers are included under the layer's folder name
# ("Source/Core/VConnection.h", "DriverSupport/Core/DSConnection.h"): a folder in the build tree
# that links to the layer's folder, so that one name never means two layers.
function(orvex_layer_root var)
  get_filename_component(name ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/layer-root)
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  set(${var} ${root} PARENT_SCOPE)
endfunction()
