/*
 * Keeps the global property sheet and the default texture environments in file-level pointers.
 * Creating them twice does nothing more, a lookup can bring the environments into being on their
 * own, and releasing sets the pointers back to null so that both can be made again.
 */
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"

namespace ShaderKit
{
namespace
{
// Main thread.
PropertySheet* g_GlobalPropertySheet = nullptr;
TexEnv* g_DefaultTexEnvs[kTexDimCount] = {};

void CreateDefaultTexEnvs()
{
    // The entries are made and released together, so the first stands for the whole array.
    if (g_DefaultTexEnvs[0] != nullptr)
        return;
    for (int32_t dimension = 0; dimension < kTexDimCount; ++dimension)
        g_DefaultTexEnvs[dimension] = VEXEL_NEW(TexEnv, kMemShader, dimension);
}
} // namespace

PropertySheet* GetGlobalPropertySheet()
{
    return g_GlobalPropertySheet;
}

void CreateGlobalPropertySheet()
{
    if (g_GlobalPropertySheet == nullptr)
        g_GlobalPropertySheet = VEXEL_NEW(PropertySheet, kMemShader);
    CreateDefaultTexEnvs();
}

void ReleaseGlobalPropertySheet()
{
    if (g_GlobalPropertySheet != nullptr)
        g_GlobalPropertySheet->ReleaseWithLabel(kMemShader);
    g_GlobalPropertySheet = nullptr;
    for (TexEnv*& environment : g_DefaultTexEnvs)
    {
        VEXEL_DELETE(environment, kMemShader);
        environment = nullptr;
    }
}

TexEnv& GetDefaultTexEnv(int32_t dimension)
{
    CreateDefaultTexEnvs();
    return *g_DefaultTexEnvs[dimension >= 0 && dimension < kTexDimCount ? dimension : kTexDimNone];
}
} // namespace ShaderKit
