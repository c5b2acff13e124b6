# Build-wide settings shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# "engine": the engine's own heaps and allocators behind the labelled entry points,
# with the global new/delete replaced. "system": the same entry points over the C
# allocator and no replaced operators (sanitizer and valgrind builds).
set(VEXEL_MEMORY_BACKEND "engine" CACHE STRING "Memory backend: engine or system")
set_property(CACHE VEXEL_MEMORY_BACKEND PROPERTY STRINGS engine system)

option(VEXEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VEXEL_TSAN "Build with ThreadSanitizer" OFF)
# Fuzz targets need clang's libFuzzer; they also get AddressSanitizer and UBSan.
option(VEXEL_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(VEXEL_BUILD_BENCHMARKS "Build the Google Benchmark programs" ON)

if((VEXEL_SANITIZE OR VEXEL_TSAN OR VEXEL_FUZZ) AND VEXEL_MEMORY_BACKEND STREQUAL "engine")
  message(FATAL_ERROR "Sanitizer builds use the system memory backend")
endif()

# Several subsystems fix the rounding order of float arithmetic: no contraction into
# fused multiply-adds and no fast-math anywhere.
set(VEXEL_COMMON_FLAGS -ffp-contract=off -fno-fast-math)
# Position-independent code is linked into executables only, never interposed: let the
# compiler inline a file's own functions.
list(APPEND VEXEL_COMMON_FLAGS -fno-semantic-interposition)
# Source positions in log messages read relative to the repository root.
# ccache (with CCACHE_BASEDIR) names sources relative to the build tree: map that too.
file(RELATIVE_PATH VEXEL_SOURCE_FROM_BUILD "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "/$" "" VEXEL_SOURCE_FROM_BUILD "${VEXEL_SOURCE_FROM_BUILD}")
list(APPEND VEXEL_COMMON_FLAGS "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/="
     "-fmacro-prefix-map=${VEXEL_SOURCE_FROM_BUILD}/=")
set(VEXEL_WARNING_FLAGS -Wall -Wextra)

if(VEXEL_SANITIZE)
  set(VEXEL_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                            -fno-sanitize-recover=undefined,float-cast-overflow)
  add_compile_options(${VEXEL_SANITIZER_FLAGS})
  add_link_options(${VEXEL_SANITIZER_FLAGS})
endif()

if(VEXEL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(VEXEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VEXEL_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  set(VEXEL_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_compile_options(${VEXEL_FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

find_program(VEXEL_CCACHE ccache)
if(VEXEL_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${VEXEL_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${VEXEL_CCACHE}")
endif()
