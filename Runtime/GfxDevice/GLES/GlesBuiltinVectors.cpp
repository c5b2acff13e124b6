#include "Runtime/GfxDevice/GLES/GlesBuiltinVectors.h"

#include <cstring>

#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"

int32_t GlesBuiltinVectorSlot(GlesBuiltinVector vector)
{
    // Found by name in the canonical order, which needs no lookup tables built.
    static const int32_t first = []
    {
        for (int32_t index = 0; index < kBuiltinVectorCount; ++index)
        {
            if (std::strcmp(GetBuiltinVectorName(index), "_glesFFColor") == 0)
                return index;
        }
        return 0;
    }();
    return first + vector;
}
