#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"

void ReleaseBuiltinPropertyNameTables()
{
    // The registry builds no built-in tables yet, so there are none to free.
}
