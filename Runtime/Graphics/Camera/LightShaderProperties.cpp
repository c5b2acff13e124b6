/*
 * Resolves each shader name to an index, property or keyword in LookUp, and keeps the result in a
 * function-local static that GetLightShaderProperties hands out by reference.
 */
#include "Runtime/Graphics/Camera/LightShaderProperties.h"

namespace
{
// Interning builds the built-in name tables on first use.
int32_t BuiltinValueIndex(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.GetBuiltinIndex();
}

LightShaderProperties LookUp()
{
    LightShaderProperties properties;
    properties.lightColor = BuiltinValueIndex("_LightColor0");
    properties.worldSpaceLightPosition = BuiltinValueIndex("_WorldSpaceLightPos0");
    properties.fourLightPositionX = BuiltinValueIndex("vexel_4LightPosX0");
    properties.fourLightPositionY = BuiltinValueIndex("vexel_4LightPosY0");
    properties.fourLightPositionZ = BuiltinValueIndex("vexel_4LightPosZ0");
    properties.fourLightAttenuation = BuiltinValueIndex("vexel_4LightAtten0");
    // The order here fixes the slots of sphericalHarmonics: red, green and blue of the A set, then
    // of the B set, with vexel_SHC at index 6.
    const char* const kHarmonics[] = {"vexel_SHAr", "vexel_SHAg", "vexel_SHAb", "vexel_SHBr",
                                      "vexel_SHBg", "vexel_SHBb", "vexel_SHC"};
    for (int i = 0; i < 7; ++i)
        properties.sphericalHarmonics[i] = BuiltinValueIndex(kHarmonics[i]);
    properties.lightMatrix = BuiltinValueIndex("_LightMatrix0");
    properties.lightTexture.Init("_LightTexture0");
    properties.vertexLightKeyword = GetOrCreateShaderKeyword("VERTEXLIGHT_ON");
    return properties;
}
} // namespace

const LightShaderProperties& GetLightShaderProperties()
{
    // LookUp runs during the first call only; later calls return the same object, so callers may
    // keep the reference.
    static const LightShaderProperties s_Properties = LookUp();
    return s_Properties;
}
