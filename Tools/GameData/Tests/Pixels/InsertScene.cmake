# cmake -DMAIN=<main description> -DSCENE=<scene description> -DOUTPUT=<file> -P InsertScene.cmake
# Writes the main description with the scene's objects right after its "mainData" line: ahead
# of the file's global managers, as the generator writes the main scene's own objects.
file(READ "${MAIN}" main)
file(READ "${SCENE}" scene)
string(FIND "${main}" "file \"mainData\"\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${MAIN} has no \"mainData\" file")
endif()
math(EXPR after "${at} + 16")
string(SUBSTRING "${main}" 0 ${after} head)
string(SUBSTRING "${main}" ${after} -1 tail)
file(WRITE "${OUTPUT}" "${head}\n${scene}\n${tail}")
