# vexel_data_folder(NAME <target> OUTPUT <folder> DESCRIPTIONS <file>... [FILES <file>...]
#                   [DEPENDS <target>...])
# Builds a data folder at build time: the data builder (Tools/DataBuilder) reads the
# descriptions and writes their serialized files into the folder. The target reruns the
# builder when a description, a file in the data-files folder or the builder changes; make
# a test depend on it with add_dependencies. FILES lists further files of the data-files
# folder the descriptions name (made by configuring, as the UI kit's shaders), to rerun on. Other files in the folder are left alone.
# Descriptions that set script fields of behaviours need the folder's Managed assemblies
# first: DEPENDS names the targets that make them (vexel_managed_folder), and FILES the
# assemblies, so that a changed script rebuilds the folder.
#
# Behaviours of the engine's own scripts (the built-in skin in the built-in resources) find
# them in the build's engine assembly when the folder has no Managed assemblies of its own.
#
# The descriptions' file values name files of the data-files folder (VEXEL_DATA_FILES_DIR),
# which configuring fills from the Debian packages that build.sh installs: the font the
# built-in resources embed as "Arial.ttf" (Liberation Sans, metric-compatible with it), as
# "Fonts/LiberationSans-Regular.ttf".
set(VEXEL_DATA_FILES_DIR "${PROJECT_BINARY_DIR}/DataFiles")
find_file(VEXEL_LIBERATION_SANS_FILE LiberationSans-Regular.ttf
          PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
          NO_DEFAULT_PATH REQUIRED)
file(COPY "${VEXEL_LIBERATION_SANS_FILE}" DESTINATION "${VEXEL_DATA_FILES_DIR}/Fonts")
set(VEXEL_DATA_FILES "${VEXEL_DATA_FILES_DIR}/Fonts/LiberationSans-Regular.ttf")

# The built-in resources' longer shader texts, as "Builtin/<name>.shader": copied from
# Runtime/Loading/Data/Shaders, the light pre-pass's lighting shader made there from its
# template with one program variant per light kind and shadow (PrePassLighting.glsl, each
# variant's keywords defined as macros before it), for each of its two passes.
set(builtin_shader_source "${PROJECT_SOURCE_DIR}/Runtime/Loading/Data/Shaders")
foreach(shader Internal-CombineDepthNormals Camera-DepthNormalTexture)
  configure_file("${builtin_shader_source}/${shader}.shader" "${VEXEL_DATA_FILES_DIR}/Builtin/${shader}.shader"
                 COPYONLY)
  list(APPEND VEXEL_DATA_FILES "${VEXEL_DATA_FILES_DIR}/Builtin/${shader}.shader")
endforeach()
file(READ "${builtin_shader_source}/PrePassLighting.glsl" lighting_body)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${builtin_shader_source}/PrePassLighting.glsl")
# The light keywords, then the shadow keywords; the first variant (no keywords) is the
# directional light without shadows.
set(lighting_variants "DIRECTIONAL" "SPOT" "POINT" "DIRECTIONAL,SHADOWS_SCREEN" "SPOT,SHADOWS_DEPTH,SHADOWS_NATIVE"
                      "POINT,SHADOWS_CUBE")
foreach(pass LDR HDR)
  set(${pass}_PROGRAMS "")
  foreach(variant IN LISTS lighting_variants)
    string(REPLACE "," ";" keywords "${variant}")
    set(defines "")
    set(names "")
    foreach(keyword IN LISTS keywords)
      string(APPEND defines "#define ${keyword} 1\n")
      string(APPEND names " \"${keyword}\"")
    endforeach()
    if(pass STREQUAL "HDR")
      string(APPEND defines "#define LIGHT_BUFFER_HDR 1\n")
    endif()
    set(clause "")
    if(NOT variant STREQUAL "DIRECTIONAL")
      set(clause " Keywords {${names} }")
    endif()
    string(APPEND ${pass}_PROGRAMS "            SubProgram \"gles3 \" {${clause} \"!!GLES3#version 300 es\n${defines}${lighting_body}\" }\n")
  endforeach()
endforeach()
configure_file("${builtin_shader_source}/Internal-PrePassLighting.shader.in"
               "${VEXEL_DATA_FILES_DIR}/Builtin/Internal-PrePassLighting.shader" @ONLY)
list(APPEND VEXEL_DATA_FILES "${VEXEL_DATA_FILES_DIR}/Builtin/Internal-PrePassLighting.shader")

# The engine-made meshes of the built-in resources (the light pre-pass's volumes and the
# ready-made primitives), written at build time by Tools/BuiltinMeshWriter: each mesh's
# stored vertex data and indices, which the built-in resources' Mesh objects read.
set(VEXEL_BUILTIN_MESH_FILES "")
foreach(mesh icosahedron.fbx icosphere.fbx pyramid.fbx New-Sphere.fbx New-Capsule.fbx New-Cylinder.fbx
             Cube.fbx New-Plane.fbx Quad.fbx)
  list(APPEND VEXEL_BUILTIN_MESH_FILES "${VEXEL_DATA_FILES_DIR}/Builtin/${mesh}.vertices"
              "${VEXEL_DATA_FILES_DIR}/Builtin/${mesh}.indices")
endforeach()

function(vexel_data_folder)
  cmake_parse_arguments(ARG "" "NAME;OUTPUT" "DESCRIPTIONS;FILES;DEPENDS" ${ARGN})
  set(descriptions "")
  foreach(description IN LISTS ARG_DESCRIPTIONS)
    get_filename_component(absolute "${description}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND descriptions "${absolute}")
  endforeach()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.stamp")
  # The builder hosts the managed runtime when a description sets script fields: it runs in
  # the environment of the runtime's test processes.
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -E env ${VEXEL_MANAGED_RUNTIME_TEST_ENVIRONMENT}
            $<TARGET_FILE:VexelDataBuilderTool> --output "${ARG_OUTPUT}" --files "${VEXEL_DATA_FILES_DIR}"
            --engine-scripts "${VEXEL_DATA_DIR}" ${descriptions}
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${descriptions} ${VEXEL_DATA_FILES} ${VEXEL_BUILTIN_MESH_FILES} ${ARG_FILES} ${ARG_DEPENDS}
            VexelDataBuilderTool
            "${VEXEL_MANAGED_DIR}/VexelEngine.dll"
    COMMENT "Building the data folder ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${ARG_NAME} DEPENDS "${stamp}")
  add_dependencies(${ARG_NAME} VexelEngineAssembly VexelBuiltinMeshFiles)
  if(ARG_DEPENDS)
    add_dependencies(${ARG_NAME} ${ARG_DEPENDS})
  endif()
endfunction()
