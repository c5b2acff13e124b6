#include "Runtime/Graphics/Fonts/TextMesh.h"

namespace
{
int32_t g_ApplyToMeshCount = 0;
} // namespace

void TextMesh::ApplyToMesh()
{
    ++g_ApplyToMeshCount;
}

int32_t TextMesh::GetApplyToMeshCount()
{
    return g_ApplyToMeshCount;
}
