# vexel_data_folder(NAME <target> OUTPUT <folder> DESCRIPTIONS <file>...)
# Builds a data folder at build time: the data builder (Tools/DataBuilder) reads the
# descriptions and writes their serialized files into the folder. The target reruns the
# builder when a description or the builder changes; make a test depend on it with
# add_dependencies. Other files in the folder are left alone.
function(vexel_data_folder)
  cmake_parse_arguments(ARG "" "NAME;OUTPUT" "DESCRIPTIONS" ${ARGN})
  set(descriptions "")
  foreach(description IN LISTS ARG_DESCRIPTIONS)
    get_filename_component(absolute "${description}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND descriptions "${absolute}")
  endforeach()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND VexelDataBuilderTool --output "${ARG_OUTPUT}" ${descriptions}
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${descriptions} VexelDataBuilderTool
    COMMENT "Building the data folder ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${ARG_NAME} DEPENDS "${stamp}")
endfunction()
