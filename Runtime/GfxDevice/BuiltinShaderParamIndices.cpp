/*
 * Looks a program parameter's name up in the built-in name tables and, when it is found, stores
 * the parameter's location and shape in that built-in's slot of mat or vec.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamIndices.h"

bool BuiltinShaderParamIndices::CheckMatrixParam(const char* name, int32_t index, int32_t rowCount,
                                                 int32_t colCount, int32_t cbID)
{
    // A program can be reflected before any property name built the tables.
    BuildBuiltinParamNameTables();
    int32_t slot = -1;
    if (!FindBuiltinInstanceMatrix(name, &slot))
        return false;
    // Replaces the whole entry, so a name checked twice keeps the later location.
    mat[slot] = {index, static_cast<int16_t>(rowCount), static_cast<int16_t>(colCount), cbID};
    return true;
}

bool BuiltinShaderParamIndices::CheckVectorParam(const char* name, int32_t index, int32_t dim, int32_t cbID)
{
    BuildBuiltinParamNameTables();
    int32_t slot = -1;
    if (!LookupBuiltinPerDrawVectorName(name, &slot))
        return false;
    vec[slot] = {index, static_cast<int16_t>(dim), cbID};
    return true;
}
