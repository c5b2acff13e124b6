/*
 * Defines ClearTextMeshGenerators with an empty body, so calling it changes nothing.
 */
#include "Runtime/Fonts/TextMeshGenerators.h"

void ClearTextMeshGenerators() {}
