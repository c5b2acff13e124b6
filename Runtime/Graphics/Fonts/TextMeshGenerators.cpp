#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"

void ClearTextMeshGenerators() {}
