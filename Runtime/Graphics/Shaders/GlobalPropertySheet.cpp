#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"

namespace ShaderKit
{
namespace
{
// Main thread.
PropertySheet* g_GlobalPropertySheet = nullptr;
} // namespace

PropertySheet* GetGlobalPropertySheet()
{
    return g_GlobalPropertySheet;
}

void CreateGlobalPropertySheet()
{
    if (g_GlobalPropertySheet == nullptr)
        g_GlobalPropertySheet = VEXEL_NEW(PropertySheet, kMemShader);
}

void ReleaseGlobalPropertySheet()
{
    if (g_GlobalPropertySheet != nullptr)
        g_GlobalPropertySheet->ReleaseWithLabel(kMemShader);
    g_GlobalPropertySheet = nullptr;
}
} // namespace ShaderKit
