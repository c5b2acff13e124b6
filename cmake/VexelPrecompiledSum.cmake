# cmake -DCOMPILER=<c++> -DHEADER=<cmake_pch.hxx> -DMADE_WITH=<text> -DOUTPUT=<file.pch.sum>
#       -P VexelPrecompiledSum.cmake
# Writes the checksum that ccache hashes in place of a clang precompiled header: the headers'
# text, preprocessed without line markers (so without the folders they were read from), and
# what the header was made with. The flags of the objects that use the header are hashed
# with each object.
execute_process(COMMAND "${COMPILER}" -std=c++20 -x c++ -E -P -w "${HEADER}"
                OUTPUT_VARIABLE text RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Could not preprocess ${HEADER}")
endif()
string(SHA256 sum "${MADE_WITH}\n${text}")
file(WRITE "${OUTPUT}" "${sum}\n")
