#pragma once

// Where a bound GPU program expects the per-object built-ins: one entry per instance matrix
// (in the instance-matrix table's order), then the instance vector "vexel_Scale". The device
// computes those values per draw from the world, view, projection and texture matrices and
// writes them only to programs whose entry is set.

#include <cstdint>

#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"

struct BuiltinShaderParamIndices
{
    struct MatrixParamData
    {
        // -1 when the program does not use the matrix.
        int32_t gpuIndex = -1;
        int16_t rows = 0;
        int16_t cols = 0;
        // -1 when the matrix is not in a constant buffer.
        int32_t cbID = -1;
    };
    struct VectorParamData
    {
        int32_t gpuIndex = -1;
        int16_t dim = 0;
        int32_t cbID = -1;
    };

    MatrixParamData mat[kBuiltinInstanceMatrixCount];
    VectorParamData vec[kBuiltinInstanceVectorCount];

    // Records an instance matrix (true); false and no change for any other name, a global
    // built-in matrix included. The name tables are built first when they are not yet.
    bool CheckMatrixParam(const char* name, int32_t index, int32_t rowCount, int32_t colCount, int32_t cbID);
    bool CheckVectorParam(const char* name, int32_t index, int32_t dim, int32_t cbID);
};
static_assert(sizeof(BuiltinShaderParamIndices::MatrixParamData) == 12);
static_assert(sizeof(BuiltinShaderParamIndices::VectorParamData) == 12);
