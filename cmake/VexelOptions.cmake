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
# The libFuzzer targets (clang only) live in the sanitizer configuration's tree: with
# VEXEL_FUZZ its libraries also carry libFuzzer's coverage instrumentation, which costs the
# tests nothing, and the fuzz targets (target vexel_fuzz_targets, outside "all") link them.
option(VEXEL_FUZZ "Also build the libFuzzer targets (clang, with VEXEL_SANITIZE)" OFF)
# The fuzz configuration's bounded runs share one budget of fuzzing seconds: each target
# runs for the budget divided by the number of targets, never less than the minimum, so the
# configuration's time stays level as readers are added. A longer hunt raises the budget
# (-DVEXEL_FUZZ_BUDGET=3600) or runs a target by hand.
set(VEXEL_FUZZ_BUDGET 240 CACHE STRING "Seconds of fuzzing shared by all fuzz targets")
set(VEXEL_FUZZ_MIN_SECONDS 3 CACHE STRING "Seconds each fuzz target runs at least")
option(VEXEL_BUILD_BENCHMARKS "Build the Google Benchmark programs" ON)

if((VEXEL_SANITIZE OR VEXEL_TSAN) AND VEXEL_MEMORY_BACKEND STREQUAL "engine")
  message(FATAL_ERROR "Sanitizer builds use the system memory backend")
endif()

# Several subsystems fix the rounding order of float arithmetic: no contraction into
# fused multiply-adds and no fast-math anywhere.
set(VEXEL_COMMON_FLAGS -ffp-contract=off -fno-fast-math)
# Position-independent code is linked into executables only, never interposed: let the
# compiler inline a file's own functions.
list(APPEND VEXEL_COMMON_FLAGS -fno-semantic-interposition)
# Source positions in log messages and debug information read relative to the repository
# root. ccache (with CCACHE_BASEDIR) names sources relative to the build tree: map that
# too. With the debug paths mapped, ccache leaves the build folder out of its hash, so
# clones in other folders share the sanitizer configurations' objects as well.
file(RELATIVE_PATH VEXEL_SOURCE_FROM_BUILD "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "/$" "" VEXEL_SOURCE_FROM_BUILD "${VEXEL_SOURCE_FROM_BUILD}")
list(APPEND VEXEL_COMMON_FLAGS "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/="
     "-ffile-prefix-map=${VEXEL_SOURCE_FROM_BUILD}/=")
set(VEXEL_WARNING_FLAGS -Wall -Wextra)

# The checking configurations optimise lightly: -O1 keeps the sanitizers' overhead low at
# a fraction of -O2's compile time, and line tables (-g1) are all their reports' stack
# traces need. NDEBUG stays, as in every configuration.
if(VEXEL_SANITIZE OR VEXEL_TSAN)
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()

# Test code is never timed: it compiles without optimisation in every configuration. The
# test batches are most of the compile time (GoogleTest's expansions are large): against -O1
# a batch takes about a quarter less with GCC and well under half with clang's sanitizers.
# The engine libraries the tests link keep the configuration's optimisation.
set(VEXEL_TEST_FLAGS -O0)

if(VEXEL_SANITIZE)
  set(VEXEL_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                            -fno-sanitize-recover=undefined,float-cast-overflow)
  add_compile_options(${VEXEL_SANITIZER_FLAGS})
  add_link_options(${VEXEL_SANITIZER_FLAGS})
  # The code asks for AddressSanitizer with the macro GCC defines; clang 14 answers only
  # __has_feature, so the build defines the macro for it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_definitions(__SANITIZE_ADDRESS__=1)
  endif()
endif()

# Tests that load Mesa's driver with the leak check on add this to their environment: the
# driver stays loaded until exit, so the blocks it keeps are still referenced when the check
# runs (Runtime/Core/Testing/KeepLibrariesLoaded.cpp).
set(VEXEL_GL_DRIVER_TEST_ENVIRONMENT)
if(VEXEL_SANITIZE)
  set(VEXEL_GL_DRIVER_TEST_ENVIRONMENT "LD_PRELOAD=$<TARGET_FILE:VexelKeepLibrariesLoaded>")
endif()

if(VEXEL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Libraries only (vexel_library, vexel_fuzz_target): the tests' own code needs no coverage.
set(VEXEL_FUZZ_COVERAGE_FLAGS)
if(VEXEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT VEXEL_SANITIZE)
    message(FATAL_ERROR "VEXEL_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++) and VEXEL_SANITIZE")
  endif()
  set(VEXEL_FUZZ_COVERAGE_FLAGS -fsanitize=fuzzer-no-link)
endif()

# Unity builds: each target's sources compile as batches of VEXEL_UNITY_BATCH_SIZE files
# included into one translation unit, so the shared headers (GoogleTest above all) are
# parsed once per batch instead of once per file. File-local names (anonymous namespaces,
# statics, macros) must therefore be unique within a target. A file that cannot share a
# translation unit sets SKIP_UNITY_BUILD_INCLUSION in its target's CMakeLists.txt. Turn it
# off (-DVEXEL_UNITY_BUILD=OFF) in a tree used for editing one file at a time.
option(VEXEL_UNITY_BUILD "Compile each target's sources in batches" ON)
set(VEXEL_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch")
if(VEXEL_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VEXEL_UNITY_BATCH_SIZE})
  # GCC takes an included source for a header and warns about a test fixture in an
  # anonymous namespace as if it were shared between files.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND VEXEL_WARNING_FLAGS $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endif()

# lld links the test executables several times faster than the default linker.
find_program(VEXEL_LLD ld.lld)
if(VEXEL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

find_program(VEXEL_CCACHE ccache)
if(VEXEL_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${VEXEL_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${VEXEL_CCACHE}")
  # ccache keeps the objects compiled with a precompiled header (VexelTargets.cmake) only when
  # told that it may. GCC's header it restores from the cache is the same file in every clone,
  # so the objects are found again too. Clang's header names the folder it was made in: it is
  # made outside ccache, which hashes the checksum beside it instead (CCACHE_PCH_EXTSUM).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${VEXEL_CCACHE}")
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(CMAKE_CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;CCACHE_PCH_EXTSUM=1;${VEXEL_CCACHE}")
  endif()
endif()
