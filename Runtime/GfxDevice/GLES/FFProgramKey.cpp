/*
 * Reduces the device's fixed-function state to a key in which equal choices give equal bytes. Each
 * field is first set to a fixed default, then filled from the parts of the state that are in use,
 * so settings of idle units or of disabled lighting do not create extra programs.
 */
#include "Runtime/GfxDevice/GLES/FFProgramKey.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/FixedFunctionState.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr uint8_t kMaxFogMode = 3;
constexpr int32_t kCubeDimension = 4;
} // namespace

void BuildFFProgramKey(const FFStateGLES& state, const GfxFogParams& fog, FFProgramKey& key)
{
    // The key may hold an earlier draw's data, so slots past the unit count need fixed contents
    // too.
    std::memset(key.colorCombiners, 0xFF, sizeof(key.colorCombiners));
    std::memset(key.alphaCombiners, 0xFF, sizeof(key.alphaCombiners));
    std::memset(key.texGen, 0, sizeof(key.texGen));
    key.lightTypes = 0xFFFFFFFFu;
    key.textureMatrixBits = 0;
    key.cubeMask = 0;
    key.flags = 0;
    key.reserved = 0;

    key.lightCount = 0;
    if (state.lighting)
    {
        key.flags |= kFFKeyLighting;
        key.lightCount = static_cast<uint8_t>(std::clamp(state.lightCount, 0, 255));
        bool allDirectional = true;
        const int encoded = std::min(state.lightCount, kMaxFFLights);
        for (int light = 0; light < encoded; ++light)
        {
            const uint32_t type = static_cast<uint32_t>(state.lightTypes[light]) & 15u;
            // Replaces one light's four bits. For light 2 of type 1 the mask covers bits 8 to 11,
            // so 0xFFFFFFFF becomes 0xFFFFF1FF.
            key.lightTypes = (key.lightTypes & ~(15u << (4 * light))) | (type << (4 * light));
            allDirectional = allDirectional && state.lightTypes[light] == kFFLightDirectional;
        }
        // Lighting with no lights sets this flag as well, so readers also have to look at
        // lightCount.
        if (allDirectional)
            key.flags |= kFFKeyAllLightsDirectional;
        if (state.specular)
            key.flags |= kFFKeySpecular;
        if (state.colorMaterial == kColorMaterialEmission)
            key.flags |= kFFKeyColorMaterialEmission;
        else if (state.colorMaterial == kColorMaterialAmbientAndDiffuse)
            key.flags |= kFFKeyColorMaterialAmbientDiffuse;
        else if (state.colorMaterial != kColorMaterialNone)
            ErrorString("Unsupported color material mode");
    }
    if (!state.vertexColorPresent)
        key.flags |= kFFKeyNoVertexColor;

    const int units = std::clamp(state.textureUnitCount, 0, kMaxFFTextureUnits);
    key.unitCount = static_cast<uint8_t>(units);
    for (int unit = 0; unit < units; ++unit)
    {
        const FFTextureUnitGLES& record = state.units[unit];
        if (record.dimension == kCubeDimension)
            key.cubeMask |= static_cast<uint8_t>(1u << unit);
        key.colorCombiners[unit] = record.colorCombiner;
        key.alphaCombiners[unit] = record.alphaCombiner;
        key.texGen[unit] = record.texGen;
        // A texGen above kTexGenNone asks for the matrix even when it is identity. Unit 3 uses bit
        // 6 here and bit 7 for projective.
        if (!record.identityMatrix || record.texGen > kTexGenNone)
            key.textureMatrixBits |= 1u << (2 * unit);
        if (record.projectiveMatrix)
            key.textureMatrixBits |= 1u << (2 * unit + 1);
    }

    // Out-of-range modes are pulled to the nearest end: -1 becomes 0 and 7 becomes 3.
    key.fogMode = static_cast<uint8_t>(std::clamp(fog.mode, 0, static_cast<int32_t>(kMaxFogMode)));
    const uint8_t alpha = state.alphaFunc;
    // Functions that need no test in the shader collapse to 0. With hasAlphaTestQCOM set, that is
    // the result for any function, so the alpha function no longer splits programs.
    key.alphaFunc = (alpha == 0 || alpha == kAlphaFuncAlways || alpha == kAlphaFuncUnknown ||
                     GetGraphicsCaps().gles.hasAlphaTestQCOM)
                        ? 0
                        : alpha;
    if (state.topology == kTopologyPoints)
        key.flags |= kFFKeyPoints;
}
