#include "Runtime/Graphics/Camera/LightShaderProperties.h"

#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"

namespace
{
int32_t BuiltinVectorIndex(const char* name)
{
    int32_t index = 0;
    FindBuiltinVector(name, &index);
    return index;
}

LightShaderProperties LookUp()
{
    LightShaderProperties properties;
    properties.lightColor = BuiltinVectorIndex("_LightColor0");
    properties.worldSpaceLightPosition = BuiltinVectorIndex("_WorldSpaceLightPos0");
    properties.fourLightPositionX = BuiltinVectorIndex("vexel_4LightPosX0");
    properties.fourLightPositionY = BuiltinVectorIndex("vexel_4LightPosY0");
    properties.fourLightPositionZ = BuiltinVectorIndex("vexel_4LightPosZ0");
    properties.fourLightAttenuation = BuiltinVectorIndex("vexel_4LightAtten0");
    const char* const kHarmonics[] = {"vexel_SHAr", "vexel_SHAg", "vexel_SHAb", "vexel_SHBr",
                                      "vexel_SHBg", "vexel_SHBb", "vexel_SHC"};
    for (int i = 0; i < 7; ++i)
        properties.sphericalHarmonics[i] = BuiltinVectorIndex(kHarmonics[i]);
    FindBuiltinMatrix("_LightMatrix0", &properties.lightMatrix);
    properties.lightTexture.Init("_LightTexture0");
    properties.vertexLightKeyword = GetOrCreateShaderKeyword("VERTEXLIGHT_ON");
    return properties;
}
} // namespace

const LightShaderProperties& GetLightShaderProperties()
{
    static const LightShaderProperties s_Properties = LookUp();
    return s_Properties;
}
