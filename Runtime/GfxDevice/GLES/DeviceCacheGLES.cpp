/*
 * Records what the setters pass in and brings it to the form that draws need, such as forced
 * alpha, scaled shininess and ignored out-of-range units. Transforms are only marked dirty, and
 * UpdateWorldView multiplies them on demand. The backface stores report whether the winding may
 * have changed, and the caller then runs ApplyFrontFace, the one function here that calls GL. Set
 * the projection before the view, and the view before the world matrix and the lights, because
 * each later step reads or resets what the earlier one left.
 */
#include "Runtime/GfxDevice/GLES/DeviceCacheGLES.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr int32_t kDimension2D = 2;
constexpr int32_t kMaxVertexLights = 4;
constexpr float kMaxShininess = 128.0f;

// Main thread.
DeviceCacheGLES* g_CurrentCache = nullptr;

// Takes the flag as a pointer to member, so both masks share one loop. With three units in use and
// the flag set on units 0 and 2, the mask is 5; with two in use it is 1.
template <typename Flag> uint32_t UnitMask(const FFStateGLES& state, Flag flag)
{
    uint32_t mask = 0;
    const int units = std::clamp(state.textureUnitCount, 0, kMaxFFTextureUnits);
    for (int unit = 0; unit < units; ++unit)
    {
        if (state.units[unit].*flag)
            mask |= 1u << unit;
    }
    return mask;
}
} // namespace

uint32_t DeviceCacheGLES::TexGenPositionMask() const
{
    return UnitMask(shared.fixedFunction, &FFTextureUnitGLES::texGenUsesPosition);
}

uint32_t DeviceCacheGLES::TexGenNormalMask() const
{
    return UnitMask(shared.fixedFunction, &FFTextureUnitGLES::texGenUsesNormal);
}

void DeviceCacheGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    world = matrix;
    transformDirty |= kWorldMatrixDirty;
}

void DeviceCacheGLES::SetViewMatrix(BuiltinShaderParamValues& values, const Matrix4x4f& matrix)
{
    transformDirty |= kWorldMatrixDirty | kViewMatrixDirty;
    values.matrices[kShaderMatView] = matrix;
    // Uses the projection already in the values; SetProjectionMatrix does not refresh this
    // product.
    values.matrices[kShaderMatViewProj] = values.matrices[kShaderMatProj] * matrix;
    // An object's world matrix must therefore be set after the view, or it is lost here.
    world = Matrix4x4f::identity;
}

void DeviceCacheGLES::SetProjectionMatrix(BuiltinShaderParamValues& values, const Matrix4x4f& matrix)
{
    projection = matrix;
    values.matrices[kShaderMatProj] = matrix;
    transformDirty |= kProjectionMatrixDirty;
}

const Matrix4x4f& DeviceCacheGLES::UpdateWorldView(const Matrix4x4f& view)
{
    // Only the dirty bits are checked, not the argument, so callers must pass the view last given
    // to SetViewMatrix. The projection bit is left as it is, because this product does not depend
    // on it.
    if (transformDirty & (kWorldMatrixDirty | kViewMatrixDirty))
    {
        worldView = view * world;
        transformDirty &= ~(kWorldMatrixDirty | kViewMatrixDirty);
    }
    return worldView;
}

void DeviceCacheGLES::StoreMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse,
                                    const ColorRGBAf& specular, const ColorRGBAf& emissive, float shininess)
{
    StoreColorGLES(cache.materialAmbient, ambient, true);
    StoreColorGLES(cache.materialDiffuse, diffuse, false);
    StoreColorGLES(cache.materialSpecular, specular, true);
    StoreColorGLES(cache.materialEmission, emissive, true);
    // For example 0.5 is stored as 64, 3 as 128 and -1 as 0.
    cache.shininess = shininess < 0.0f ? 0.0f : std::min(shininess, 1.0f) * kMaxShininess;
}

void DeviceCacheGLES::StoreTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                                            const float matrix[16])
{
    if (unit < 0 || unit >= kMaxFFTextureUnits)
        return;
    FFTextureUnitGLES& record = Unit(unit);
    record.SetTexGen(texGen);
    // With identity set, the matrix argument is never read, here or in the projection test below,
    // so it may be null.
    if (identity)
        std::memcpy(record.textureMatrix, Matrix4x4f::identity.GetPtr(), sizeof(record.textureMatrix));
    else
        std::memcpy(record.textureMatrix, matrix, sizeof(record.textureMatrix));
    record.identityMatrix = identity;
    // In column-major order elements 3, 7, 11 and 15 form the bottom row, which yields the
    // coordinate to divide by. If it is (0, 0, 0, 1), that coordinate stays 1 for a point and no
    // divide is needed.
    record.projectiveMatrix =
        dimension == kDimension2D && !identity &&
        (matrix[3] != 0.0f || matrix[7] != 0.0f || matrix[11] != 0.0f || matrix[15] != 1.0f);
}

void DeviceCacheGLES::StoreLight(BuiltinShaderParamValues& values, int32_t light, const GfxVertexLight& data)
{
    if (light < 0 || light >= kMaxVertexLights)
        return;
    shared.fixedFunction.lightTypes[light] = data.type;
    SetupVertexLightParams(values, light, data);
}

void DeviceCacheGLES::DisableLights(BuiltinShaderParamValues& values, int32_t firstLight)
{
    // With 8 lights in the capabilities the limit is 4, and a firstLight of 1 leaves lightCount at
    // 1.
    const int32_t maxLights = std::min(GetGraphicsCaps().maxLights, kMaxVertexLights);
    shared.fixedFunction.lightCount = DisableVertexLightParams(values, firstLight, maxLights);
}

void DeviceCacheGLES::StoreAmbient(BuiltinShaderParamValues& values, const ColorRGBAf& ambient)
{
    StoreColorGLES(cache.sceneAmbient, ambient, false);
    // Read back from the cache so that the vector and the record hold the same values.
    const float* c = cache.sceneAmbient;
    values.vectors[kShaderVecLightModelAmbient] = Vector4f(c[0], c[1], c[2], c[3]);
}

void DeviceCacheGLES::StoreFFLighting(bool on, bool separateSpecular, int32_t colorMaterial)
{
    FFStateGLES& ff = shared.fixedFunction;
    ff.lighting = on;
    ff.specular = separateSpecular;
    // Kept in eight bits, so the value must fit in 0..255.
    ff.colorMaterial = static_cast<uint8_t>(colorMaterial);
}

bool DeviceCacheGLES::StoreUserBackface(bool enable)
{
    if (cache.userBackface == enable)
        return false;
    cache.userBackface = enable;
    return true;
}

bool DeviceCacheGLES::StoreNormalizationBackface(int32_t normalization, bool backface)
{
    // Stored before the early return, so a new mode is recorded even when the flag is unchanged.
    // The result speaks for the flag alone.
    cache.normalization = normalization;
    if (cache.normalizationBackface == backface)
        return false;
    cache.normalizationBackface = backface;
    return true;
}

void DeviceCacheGLES::ApplyFrontFace() const
{
    // Two flips cancel out: both flags set gives the same winding as neither, and just one gives
    // GL_CCW.
    GL().glFrontFace(cache.normalizationBackface == cache.userBackface ? GL_CW : GL_CCW);
}

bool DeviceCacheGLES::UnitReadsPositions(int32_t unit) const
{
    const FFStateGLES& ff = shared.fixedFunction;
    // The range tests come first, so units is not indexed with a negative or too large unit.
    return unit >= 0 && unit < ff.textureUnitCount && unit < kMaxFFTextureUnits &&
           ff.units[unit].texGenUsesPosition;
}

bool DeviceCacheGLES::UnitReadsNormals(int32_t unit) const
{
    const FFStateGLES& ff = shared.fixedFunction;
    return unit >= 0 && unit < ff.textureUnitCount && unit < kMaxFFTextureUnits &&
           ff.units[unit].texGenUsesNormal;
}

void StoreColorGLES(float (&out)[4], const ColorRGBAf& color, bool opaque)
{
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = opaque ? 1.0f : color.a;
}

DeviceCacheGLES* GetCurrentDeviceCacheGLES()
{
    return g_CurrentCache;
}

void SetCurrentDeviceCacheGLES(DeviceCacheGLES* cache)
{
    // Only the pointer is kept. The owner must set null before the record goes away, which also
    // clears the shared state pointer derived from it.
    g_CurrentCache = cache;
    SetCurrentDeviceStateGLES(cache != nullptr ? &cache->shared : nullptr);
}
