/*
 * Frees the shader language's three name registries in one call, and hands that call to the
 * runtime's shutdown callbacks from the constructor of a static object, before main runs.
 */
#include "Runtime/Graphics/Shaders/ShaderParserTables.h"

#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"

namespace ShaderKit
{
void CleanupParserTables()
{
    FastPropertyName::CleanupNameMap();
    CleanupShaderTags();
    ShaderKeywordRegistry::Cleanup();
}
} // namespace ShaderKit

namespace
{
struct ParserTablesShutdown
{
    ParserTablesShutdown() { RegisterInitCleanupCallbacks(nullptr, &ShaderKit::CleanupParserTables, 0); }
} g_ParserTablesShutdown;
} // namespace
