/*
 * Adds the vector's code to the slot of _glesFFColor, looked up once on the first call, so the
 * slots must be consecutive in enum order.
 */
#include "Runtime/GfxDevice/opengles20/GlesBuiltinVectors.h"

#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"

int32_t GlesBuiltinVectorSlot(GlesBuiltinVector vector)
{
    static const int32_t first = []
    {
        int32_t index = 0;
        FindBuiltinVector("_glesFFColor", &index);
        return index;
    }();
    return first + vector;
}
