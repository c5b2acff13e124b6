# Building C# assemblies with the runtime's C# compiler in the same CMake run.
#
# vexel_csharp_assembly(NAME <target> OUTPUT <path/Name.dll>
#                       [SOURCES <file.cs>...] [SOURCE_DIRS <dir>...]
#                       [REFERENCES <assembly target or path>...] [DEFINES <symbol>...])
# Compiles one library assembly with debug information (<Name>.dll.mdb beside it). SOURCE_DIRS
# are searched recursively for *.cs. A reference that names another assembly target links its
# output and orders the builds; anything else is passed to the compiler as a path. The
# compile reruns only when a source or a referenced assembly changed. The target's property
# VEXEL_ASSEMBLY_PATH holds the output path.

find_program(VEXEL_MCS mcs REQUIRED)

function(vexel_csharp_assembly)
  cmake_parse_arguments(ARG "" "NAME;OUTPUT" "SOURCES;SOURCE_DIRS;REFERENCES;DEFINES" ${ARGN})
  set(sources ${ARG_SOURCES})
  foreach(dir IN LISTS ARG_SOURCE_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cs")
    list(APPEND sources ${found})
  endforeach()
  list(SORT sources)
  if(NOT sources)
    message(FATAL_ERROR "vexel_csharp_assembly(${ARG_NAME}): no sources")
  endif()

  set(reference_flags)
  set(reference_files)
  set(reference_targets)
  foreach(reference IN LISTS ARG_REFERENCES)
    if(TARGET ${reference})
      get_target_property(path ${reference} VEXEL_ASSEMBLY_PATH)
      list(APPEND reference_targets ${reference})
      list(APPEND reference_files "${path}")
    else()
      set(path "${reference}")
      if(IS_ABSOLUTE "${path}")
        list(APPEND reference_files "${path}")
      endif()
    endif()
    list(APPEND reference_flags "-r:${path}")
  endforeach()
  set(define_flags)
  foreach(symbol IN LISTS ARG_DEFINES)
    list(APPEND define_flags "-define:${symbol}")
  endforeach()

  get_filename_component(output_dir "${ARG_OUTPUT}" DIRECTORY)
  add_custom_command(
    OUTPUT "${ARG_OUTPUT}" "${ARG_OUTPUT}.mdb"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${output_dir}"
    COMMAND ${VEXEL_MCS} -nologo -debug -target:library -warnaserror+ "-out:${ARG_OUTPUT}"
            ${reference_flags} ${define_flags} ${sources}
    DEPENDS ${sources} ${reference_files} ${reference_targets}
    COMMENT "Compiling C# assembly ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${ARG_NAME} ALL DEPENDS "${ARG_OUTPUT}")
  if(reference_targets)
    add_dependencies(${ARG_NAME} ${reference_targets})
  endif()
  set_target_properties(${ARG_NAME} PROPERTIES VEXEL_ASSEMBLY_PATH "${ARG_OUTPUT}")
endfunction()

# vexel_managed_folder(NAME <target> FOLDER <data folder> [SCRIPTS <dir>...]
#                      [ASSEMBLIES <assembly target>...])
# Fills <data folder>/Managed the way a player's data folder holds its scripts: copies of the
# engine assembly and of the game's plug-ins (the UI kit, GamePlugins.dll, target
# VexelUIKitAssembly) with their debug information and, when SCRIPTS are given, the game's
# scripts compiled from them as GameScripts.dll against both. ASSEMBLIES are copied beside
# them with their debug information and referenced by the scripts too (the runtime finds a
# reference in the Managed folder). <target> builds all of them. The kit's folder is added
# after the runtime's, so it is named by its path and its target is resolved when the build
# is generated; an ASSEMBLIES target must exist already.
function(vexel_managed_folder)
  cmake_parse_arguments(ARG "" "NAME;FOLDER" "SCRIPTS;ASSEMBLIES" ${ARGN})
  set(managed "${ARG_FOLDER}/Managed")
  set(kit "${VEXEL_MANAGED_DIR}/GamePlugins.dll")
  add_custom_command(
    OUTPUT "${managed}/VexelEngine.dll" "${managed}/GamePlugins.dll"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${managed}"
    COMMAND ${CMAKE_COMMAND} -E copy "${VEXEL_MANAGED_DIR}/VexelEngine.dll" "${VEXEL_MANAGED_DIR}/VexelEngine.dll.mdb"
            "${kit}" "${kit}.mdb" "${managed}/"
    DEPENDS "${VEXEL_MANAGED_DIR}/VexelEngine.dll" VexelEngineAssembly "${kit}" VexelUIKitAssembly
    COMMENT "Copying the engine assembly and the game's plug-ins into ${managed}")
  set(copies "${managed}/VexelEngine.dll" "${managed}/GamePlugins.dll")
  foreach(assembly IN LISTS ARG_ASSEMBLIES)
    get_target_property(path ${assembly} VEXEL_ASSEMBLY_PATH)
    get_filename_component(file "${path}" NAME)
    add_custom_command(
      OUTPUT "${managed}/${file}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${managed}"
      COMMAND ${CMAKE_COMMAND} -E copy "${path}" "${path}.mdb" "${managed}/"
      DEPENDS "${path}" ${assembly}
      COMMENT "Copying ${file} into ${managed}")
    list(APPEND copies "${managed}/${file}")
  endforeach()
  add_custom_target(${ARG_NAME} ALL DEPENDS ${copies})
  if(ARG_SCRIPTS)
    vexel_csharp_assembly(NAME ${ARG_NAME}Scripts OUTPUT "${managed}/GameScripts.dll"
                          SOURCE_DIRS ${ARG_SCRIPTS} REFERENCES VexelEngineAssembly "${kit}" ${ARG_ASSEMBLIES})
    add_dependencies(${ARG_NAME}Scripts VexelUIKitAssembly)
    add_dependencies(${ARG_NAME} ${ARG_NAME}Scripts)
  endif()
endfunction()

# The environment of every process that hosts the managed runtime: the runtime handles its
# own signals and scans the stacks, so the sanitizers must leave both alone. It replaces
# whatever the environment gives. Cached, so that every folder sees it.
set(VEXEL_MANAGED_RUNTIME_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:detect_stack_use_after_return=0"
    CACHE INTERNAL "The environment of the test processes that host the managed runtime")

# vexel_managed_tests(<executable> [GL])
# Registers the tests of a GoogleTest executable that hosts the managed runtime. The runtime
# starts once per process, so ctest lists the executable's tests at test time and runs each
# alone ("<executable>.<suite>.<test>", through --gtest_filter) with the environment above.
# They are labelled "managed". THREADS: the tests exercise concurrency (a script callback on
# the mixer thread, downloads, the runtime's own threads and their suspension, the engine's
# frame with its job workers), so they are labelled "threads" too and the thread
# configuration builds and runs them; the others run in the release and sanitizer trees.
# The executable compiles as every test does (vexel_test_compile). GL: the tests draw on
# Mesa's surfaceless context, so they run without a display and with a shader cache of their
# own.
include(GoogleTest)
function(vexel_managed_tests target)
  cmake_parse_arguments(ARG "GL;THREADS" "" "" ${ARGN})
  vexel_test_compile(${target})
  set(tests "${target}_TESTS")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${target}." TEST_LIST ${tests}
                       PROPERTIES TIMEOUT 120)
  # Discovery passes each property one value only: the lists are set by a file that ctest
  # reads after the discovered tests.
  set(environment "${VEXEL_MANAGED_RUNTIME_TEST_ENVIRONMENT}")
  if(ARG_GL)
    list(APPEND environment "DISPLAY=" "MESA_SHADER_CACHE_DIR=${CMAKE_CURRENT_BINARY_DIR}/mesa-shader-cache")
  endif()
  set(labels "managed")
  if(ARG_THREADS)
    list(APPEND labels threads)
    add_dependencies(vexel_thread_tests ${target})
  endif()
  set(properties "${CMAKE_CURRENT_BINARY_DIR}/${target}Properties.cmake")
  file(CONFIGURE OUTPUT "${properties}" @ONLY CONTENT [=[
if(@tests@)
  set_tests_properties(${@tests@} PROPERTIES LABELS "@labels@" ENVIRONMENT "@environment@")
endif()
]=])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${properties}")
endfunction()
