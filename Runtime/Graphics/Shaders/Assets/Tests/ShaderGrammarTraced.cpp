// The parser compiled once more with its trace on, for the grammar-coverage test: every
// trace line goes to CountGrammarTrace, which counts the rules reduced. This object takes
// the place of the library's parser in the test executable.

#include <cstdio>

int CountGrammarTrace(FILE* stream, const char* format, ...);

#define YYDEBUG 1
#define YYFPRINTF CountGrammarTrace
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderGrammar.cpp"
