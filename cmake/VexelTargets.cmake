# Helpers that give every target of the project the same shape.

# vexel_library(NAME <target> [SOURCES ...] [GLOB <dir>...] [DEPS ...] [PRIVATE_DEPS ...])
# A subsystem's library. GLOB collects the .cpp files of the listed folders (relative to
# the calling folder), leaving out every Tests/ folder, so that adding a file to a
# subsystem needs no edit of a shared list.
function(vexel_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;GLOB;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources ${ARG_SOURCES})
  foreach(dir IN LISTS ARG_GLOB)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  # A static library's object is linked only where something uses it, and a unity batch
  # is one object: a file whose static initialiser registers start-up callbacks would be
  # linked, and its callbacks run, wherever a neighbour in its batch is used. Such files
  # stay out of the batches, so every executable runs the same callbacks either way.
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" registers REGEX "RegisterInitCleanupCallbacks\\(" LIMIT_COUNT 1)
    if(registers)
      set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${ARG_NAME} PRIVATE ${VEXEL_WARNING_FLAGS} ${VEXEL_FUZZ_COVERAGE_FLAGS}
                         PUBLIC ${VEXEL_COMMON_FLAGS})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vexel_use_precompiled_headers(${ARG_NAME} VexelLibraryPrecompiled)
endfunction()

# Precompiled headers. A precompiled header serves only compiles with the same flags and the
# same settings of the macros it reads: each is made by an empty target compiled with the
# flags of the targets that reuse it, and every one of those defines _REENTRANT, which the
# managed runtime's compile flags set (a no-op synonym in glibc). A target that adds compile
# options of its own after it was made (-UNDEBUG) does without the header: checked at the end
# of its folder. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns them all off, to check that
# every file includes what it uses.
#
# ccache keeps GCC's header (the launcher sets CCACHE_SLOPPINESS, VexelOptions.cmake) and the
# objects made with it. Clang's header names the folder it was made in and cannot move to
# another clone, so with clang the header is always made afresh, outside ccache, and the
# targets read it with -include-pch, a path ccache rewrites relative to the clone; ccache then
# hashes, instead of the header, the checksum beside it (CCACHE_PCH_EXTSUM): the text of the
# headers it holds, preprocessed, and what it was made with. The objects that use it are then
# found again in another clone.
if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
  set(VEXEL_PRECOMPILED_HEADERS OFF)
else()
  set(VEXEL_PRECOMPILED_HEADERS ON)
endif()

# vexel_precompiled_header(<target> HEADERS ...)
# The empty target that makes a precompiled header of the listed headers.
function(vexel_precompiled_header name)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "")
    target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir")
    set_target_properties(${name} PROPERTIES VEXEL_PCH_FILE "${dir}/cmake_pch.hxx.pch")
    string(REPLACE ";" " " made_with "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} "
                                      "${CMAKE_BUILD_TYPE} ${ARG_HEADERS}")
    # Objects wait for custom targets a target depends on, not for a library's link step:
    # the checksum's target makes them wait for the header too.
    add_custom_command(OUTPUT "${dir}/cmake_pch.hxx.pch.sum"
                       COMMAND "${CMAKE_COMMAND}" "-DCOMPILER=${CMAKE_CXX_COMPILER}"
                               "-DHEADER=${dir}/cmake_pch.hxx" "-DMADE_WITH=${made_with}"
                               "-DOUTPUT=${dir}/cmake_pch.hxx.pch.sum"
                               -P "${PROJECT_SOURCE_DIR}/cmake/VexelPrecompiledSum.cmake"
                       DEPENDS "${dir}/cmake_pch.hxx.pch" "${PROJECT_SOURCE_DIR}/cmake/VexelPrecompiledSum.cmake"
                       VERBATIM)
    add_custom_target(${name}Sum DEPENDS "${dir}/cmake_pch.hxx.pch.sum")
  endif()
endfunction()

# Run at the end of the folder that made the target, once its CMakeLists.txt has added what it
# adds: the options the target had when it was made are still all it has.
function(vexel_precompiled_headers name options from)
  get_target_property(current ${name} COMPILE_OPTIONS)
  if(NOT current STREQUAL options)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    get_target_property(pch ${from} VEXEL_PCH_FILE)
    target_compile_options(${name} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>"
      "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include-pch ${pch}>")
    # The header and its checksum are made before the objects; the objects' dependency lists
    # name the headers it holds, so they are compiled again when those change.
    add_dependencies(${name} ${from}Sum)
  else()
    target_precompile_headers(${name} REUSE_FROM ${from})
  endif()
endfunction()

# vexel_use_precompiled_headers(<target> <precompiled header target>)
function(vexel_use_precompiled_headers name from)
  if(NOT VEXEL_PRECOMPILED_HEADERS)
    return()
  endif()
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  get_target_property(options ${name} COMPILE_OPTIONS)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vexel_precompiled_headers [[${name}]] [[${options}]] [[${from}]])")
endfunction()

# The engine libraries' batches nearly all reach the same standard headers, most through the
# engine's strings and containers: precompiled, a batch takes about a quarter less time (a
# third less at -O1).
set(VEXEL_LIBRARY_PRECOMPILED_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstdarg> <cstddef> <cstdint> <cstdio> <cstdlib>
    <cstring> <exception> <limits> <map> <memory> <new> <set> <stdexcept> <string>
    <string_view> <system_error> <tuple> <type_traits> <typeinfo> <utility> <vector>)
if(VEXEL_PRECOMPILED_HEADERS)
  file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/VexelLibraryPrecompiled.cpp" CONTENT "\n")
  add_library(VexelLibraryPrecompiled STATIC EXCLUDE_FROM_ALL "${PROJECT_BINARY_DIR}/VexelLibraryPrecompiled.cpp")
  target_compile_options(VexelLibraryPrecompiled PRIVATE ${VEXEL_WARNING_FLAGS} ${VEXEL_FUZZ_COVERAGE_FLAGS}
                         ${VEXEL_COMMON_FLAGS})
  vexel_precompiled_header(VexelLibraryPrecompiled HEADERS ${VEXEL_LIBRARY_PRECOMPILED_HEADERS})
endif()

# Aggregate targets: the ThreadSanitizer configuration builds only the tests labelled
# "threads", the fuzz configuration only the fuzz targets.
add_custom_target(vexel_thread_tests)
add_custom_target(vexel_fuzz_targets)

# Every test batch starts with GoogleTest and the standard headers the tests use most; they
# are compiled once, as a precompiled header of this empty program, and every test reuses it.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/VexelTestPrecompiled.cpp" CONTENT "int main() { return 0; }\n")
add_executable(VexelTestPrecompiled EXCLUDE_FROM_ALL "${PROJECT_BINARY_DIR}/VexelTestPrecompiled.cpp")
target_compile_options(VexelTestPrecompiled PRIVATE ${VEXEL_WARNING_FLAGS} ${VEXEL_COMMON_FLAGS} ${VEXEL_TEST_FLAGS})
target_link_libraries(VexelTestPrecompiled PRIVATE GTest::gtest)
if(VEXEL_PRECOMPILED_HEADERS)
  vexel_precompiled_header(VexelTestPrecompiled HEADERS
      <gtest/gtest.h> <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio>
      <cstdlib> <cstring> <functional> <limits> <map> <memory> <set> <string> <thread> <utility>
      <vector>)
endif()

# vexel_test_compile(<exe>)
# What every test executable compiles with beyond the warning and common flags: the test
# flags, and the precompiled header above.
function(vexel_test_compile name)
  target_compile_options(${name} PRIVATE ${VEXEL_TEST_FLAGS})
  vexel_use_precompiled_headers(${name} VexelTestPrecompiled)
endfunction()

# vexel_test(NAME <exe> SOURCES ... [DEPS ...] [LABELS ...] [NO_MAIN] [ENVIRONMENT ...]
#            [SUITES ...])
# One GoogleTest executable, registered with ctest as one test. State that is one-way per
# process (memory manager, runtime start-up, the managed runtime) gets its own executable.
# SUITES: one ctest test per named suite instead ("<exe>.<suite>", its tests alone, a
# parameterised suite's instances too), so that suites of long independent runs run side by
# side.
# Two labels decide where a test that starts threads runs. "threads": it exercises
# concurrency (the jobs, the loading thread, the mixer, downloads, locks), so the thread
# configuration builds and runs it. "workers": it starts the project's threads without
# exercising them (an engine start's job workers and loading thread, a player run whose
# threads the thread configuration already sees in a run labelled "threads"), so it runs in
# the release and sanitizer trees only. The release tree stops any other test that starts a
# thread of the project's; a system library's threads (the GL driver's) need no label.
function(vexel_test)
  cmake_parse_arguments(ARG "NO_MAIN" "NAME;TIMEOUT" "SOURCES;DEPS;LABELS;ENVIRONMENT;SUITES" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  # A library source that a test compiles once more (with other definitions) replaces the
  # library's copy at link time: it stays out of its library's unity batches, or the batch
  # holding it would be linked for its neighbours and define its symbols twice.
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    if(NOT source MATCHES "/Tests/")
      foreach(dep IN LISTS ARG_DEPS)
        if(TARGET ${dep})
          set_source_files_properties("${source}" TARGET_DIRECTORY ${dep} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
  endforeach()
  target_compile_options(${ARG_NAME} PRIVATE ${VEXEL_WARNING_FLAGS} ${VEXEL_COMMON_FLAGS})
  vexel_test_compile(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} VexelTesting GTest::gtest GTest::gmock)
  if(NOT ARG_NO_MAIN)
    target_link_libraries(${ARG_NAME} PRIVATE VexelTestMain)
  endif()
  set(tests "")
  if(ARG_SUITES)
    foreach(suite IN LISTS ARG_SUITES)
      add_test(NAME ${ARG_NAME}.${suite} COMMAND ${ARG_NAME} --gtest_brief=1 "--gtest_filter=${suite}.*:*/${suite}.*")
      list(APPEND tests ${ARG_NAME}.${suite})
    endforeach()
  else()
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} --gtest_brief=1)
    set(tests ${ARG_NAME})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if("threads" IN_LIST ARG_LABELS)
    add_dependencies(vexel_thread_tests ${ARG_NAME})
  elseif(NOT VEXEL_SANITIZE AND NOT VEXEL_TSAN AND NOT "workers" IN_LIST ARG_LABELS)
    # Only tests labelled "threads" run under ThreadSanitizer: any other that starts a thread
    # fails here, naming the label (Runtime/Core/Testing/ThreadStartCheck.cpp), unless it is
    # labelled "workers".
    list(APPEND ARG_ENVIRONMENT "LD_PRELOAD=$<TARGET_FILE:VexelThreadStartCheck>")
    add_dependencies(${ARG_NAME} VexelThreadStartCheck)
  endif()
  if(VEXEL_GL_DRIVER_TEST_ENVIRONMENT AND VEXEL_GL_DRIVER_TEST_ENVIRONMENT IN_LIST ARG_ENVIRONMENT)
    add_dependencies(${ARG_NAME} VexelKeepLibrariesLoaded)
  endif()
  set_tests_properties(${tests} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}"
                       ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# vexel_fuzz_target(NAME <exe> SOURCES ... [DEPS ...])
# A libFuzzer target (LLVMFuzzerTestOneInput), built only with VEXEL_FUZZ (the fuzz
# configuration, in the sanitizer configuration's tree) and registered with ctest under the
# label "fuzz" to run for its share of VEXEL_FUZZ_BUDGET. The share is known only when every
# target is counted: the command reads it from vexel_fuzz_targets at generation, where
# vexel_fuzz_share_budget has stored it.
function(vexel_fuzz_target)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT VEXEL_FUZZ)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY VEXEL_FUZZ_TARGET_NAMES ${ARG_NAME})
  set(ARG_SECONDS "$<TARGET_PROPERTY:vexel_fuzz_targets,VEXEL_FUZZ_SECONDS>")
  add_executable(${ARG_NAME} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_compile_options(${ARG_NAME} PRIVATE ${VEXEL_WARNING_FLAGS} ${VEXEL_COMMON_FLAGS} ${VEXEL_FUZZ_COVERAGE_FLAGS})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS})
  target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  add_dependencies(vexel_fuzz_targets ${ARG_NAME})
  set(corpus "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}-corpus")
  file(MAKE_DIRECTORY "${corpus}")
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 "${corpus}")
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()

# Called once, after every folder has added its targets.
function(vexel_fuzz_share_budget)
  get_property(names GLOBAL PROPERTY VEXEL_FUZZ_TARGET_NAMES)
  list(LENGTH names count)
  set(seconds ${VEXEL_FUZZ_MIN_SECONDS})
  if(count GREATER 0)
    math(EXPR share "${VEXEL_FUZZ_BUDGET} / ${count}")
    if(share GREATER seconds)
      set(seconds ${share})
    endif()
  endif()
  set_property(TARGET vexel_fuzz_targets PROPERTY VEXEL_FUZZ_SECONDS ${seconds})
endfunction()

# vexel_benchmark(NAME <exe> SOURCES ... [DEPS ...])
# One Google Benchmark program with the benchmarks' own main (VexelBenchmarkMain), which
# sends the engine's log to standard error. Each program is one file compiled with the
# configuration's optimisation: Google Benchmark's header and the standard headers come from
# one precompiled header (VexelBenchmarkPrecompiled, made where the first benchmark is).
function(vexel_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(VEXEL_PRECOMPILED_HEADERS AND NOT TARGET VexelBenchmarkPrecompiled)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/VexelBenchmarkPrecompiled.cpp" CONTENT "int main() { return 0; }\n")
    add_executable(VexelBenchmarkPrecompiled EXCLUDE_FROM_ALL "${PROJECT_BINARY_DIR}/VexelBenchmarkPrecompiled.cpp")
    target_compile_options(VexelBenchmarkPrecompiled PRIVATE ${VEXEL_WARNING_FLAGS} ${VEXEL_COMMON_FLAGS})
    target_link_libraries(VexelBenchmarkPrecompiled PRIVATE benchmark::benchmark)
    vexel_precompiled_header(VexelBenchmarkPrecompiled HEADERS
        <benchmark/benchmark.h> ${VEXEL_LIBRARY_PRECOMPILED_HEADERS} <chrono> <random>)
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_compile_options(${ARG_NAME} PRIVATE ${VEXEL_WARNING_FLAGS} ${VEXEL_COMMON_FLAGS})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} VexelBenchmarkMain benchmark::benchmark)
  vexel_use_precompiled_headers(${ARG_NAME} VexelBenchmarkPrecompiled)
endfunction()

# vexel_link_graph(<file>)
# Once every folder is configured, writes the project's own targets (named Vexel...) to
# <file>, one line each: the target, its kind ("library" for static, header-only, object and
# shared libraries, "executable"), its folder relative to the project, then the targets it
# links that are the project's own. The layering tests (Runtime/Core/Tests/Layering/) read it.
function(vexel_link_graph file)
  # A deferred call reads its arguments when it runs, so the path goes in already expanded.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                                           CALL vexel_write_link_graph [[${file}]])")
endfunction()

function(vexel_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vexel_collect_targets("${sub}" found)
    list(APPEND targets ${found})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(vexel_write_link_graph file)
  vexel_collect_targets("${PROJECT_SOURCE_DIR}" targets)
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH dir "${PROJECT_SOURCE_DIR}" "${dir}")
    if(NOT target MATCHES "^Vexel" OR dir STREQUAL "")
      continue()
    elseif(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      get_target_property(links ${target} LINK_LIBRARIES)
    elseif(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      continue()
    endif()
    set(kind library)
    if(type STREQUAL "EXECUTABLE")
      set(kind executable)
    endif()
    set(line "${target} ${kind} ${dir}")
    foreach(link IN LISTS links)
      if(TARGET "${link}" AND link MATCHES "^Vexel")
        string(APPEND line " ${link}")
      endif()
    endforeach()
    string(APPEND text "${line}\n")
  endforeach()
  file(CONFIGURE OUTPUT "${file}" CONTENT "${text}")
endfunction()
