/*
 * Copies recorded state into the built-in vector slots, and computes matrices that leave through
 * the caller's writer callback. The Prepare functions skip a group that is off or unset, and its
 * slots then keep their earlier contents. WriteBuiltinMatricesGLES takes state.worldView as it
 * stands, so UpdateWorldView must have run after the last world or view change.
 */
#include "Runtime/GfxDevice/GLES/BuiltinValuesGLES.h"

#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/FixedFunctionState.h"
#include "Runtime/GfxDevice/GLES/GlesBuiltinVectors.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"

namespace
{
// sqrt(log2 e) and log2 e: the exponential fog kinds' density factors.
constexpr float kFogExp2Factor = 1.2011224f;
constexpr float kFogExpFactor = 1.442695f;
// Linear fog ranges no longer than this are not divided by; their scale and offset stay 0.
constexpr float kFogMinRange = 0.0001f;

// Positions in BuiltinShaderParamIndices::mat. The eight texture matrices take 6 to 13, which is
// why the normal matrix comes at 14.
enum BuiltinInstanceMatrix : int
{
    kMatrixMVP = 0,
    kMatrixModelView = 1,
    kMatrixObject2World = 2,
    kMatrixWorld2Object = 3,
    kMatrixTransposeModelView = 4,
    kMatrixInvTransModelView = 5,
    kMatrixTexture0 = 6,
    kMatrixNormal = 14,
};

Vector4f ToVector(const float (&values)[4])
{
    return Vector4f(values[0], values[1], values[2], values[3]);
}

Vector4f& Slot(BuiltinShaderParamValues& values, GlesBuiltinVector vector)
{
    return values.vectors[GlesBuiltinVectorSlot(vector)];
}

// The upper-left 3 x 3 block scaled by `scale`.
Matrix4x4f ScaledBasis(const Matrix4x4f& m, float scale)
{
    // Starting from a copy keeps the translation and the bottom row unscaled.
    Matrix4x4f result = m;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) *= scale;
    return result;
}

Matrix4x4f WithoutTranslation(Matrix4x4f m)
{
    m.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    return m;
}

// The length of a basis column is the scale along that axis. Callers measure column 0 alone and so
// treat the scale as uniform.
float ColumnLength(const Matrix4x4f& m, int column)
{
    const float x = m.Get(0, column);
    const float y = m.Get(1, column);
    const float z = m.Get(2, column);
    return std::sqrt(x * x + y * y + z * z);
}

Matrix4x4f Transposed(Matrix4x4f m)
{
    m.Transpose();
    return m;
}

Matrix4x4f Inverted(const Matrix4x4f& m)
{
    Matrix4x4f inverse;
    Matrix4x4f::Invert(m, inverse);
    return inverse;
}

// The texture matrix of a unit in use, by its coordinate generation.
Matrix4x4f TextureMatrix(const FFTextureUnitGLES& record, const Matrix4x4f& world,
                         const Matrix4x4f& worldView)
{
    const Matrix4x4f texture(record.textureMatrix);
    switch (record.texGen)
    {
    case kTexGenNone:
    case kTexGenObject:
        return record.identityMatrix ? Matrix4x4f::identity : texture;
    case kTexGenEyeLinear:
        // Applied right to left: the position goes to view space first, then through the unit's
        // own matrix.
        return texture * worldView;
    case kTexGenSphereMap:
    {
        // Maps view-space x and y from -1..1 to 0..1 and flattens z. With a scale of 2 the column
        // length is 2 and s is 0.25, so a unit normal along x becomes 2 in view space and ends at
        // 2 x 0.25 + 0.5 = 1.
        const float s = 0.5f / ColumnLength(worldView, 0);
        Matrix4x4f bias;
        bias.SetScale(Vector3f(s, s, 0.0f));
        bias.SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
        return texture * bias * WithoutTranslation(worldView);
    }
    case kTexGenCubeReflect:
    case kTexGenCubeNormal:
        // Cube lookups take directions, so the translation is dropped and the object's scale
        // divided out: a world scale of 2 gives a factor of 0.5. The unit's own texture matrix
        // plays no part in these modes.
        return WithoutTranslation(ScaledBasis(worldView, 1.0f / ColumnLength(world, 0)));
    default:
        ErrorString(Format("Unknown TexGen mode %d", record.texGen));
        return Matrix4x4f::identity;
    }
}
} // namespace

void ResetBuiltinVectorsGLES(BuiltinShaderParamValues& values)
{
    // The loop relies on the material enumerators being consecutive from emission to shininess.
    for (int material = kGlesMaterialEmission; material <= kGlesMaterialShininess; ++material)
        Slot(values, GlesBuiltinVector(material)) = Vector4f(1.0f, 1.0f, 1.0f, 1.0f);
    Slot(values, kGlesAlphaTestReference) = Vector4f();
    Slot(values, kGlesFogColor) = Vector4f();
    Slot(values, kGlesFogParams) = Vector4f();
    Slot(values, kGlesFFColor) = Vector4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (int unit = 0; unit < kMaxFFTextureUnits; ++unit)
        Slot(values, GlesBuiltinVector(kGlesTextureEnvColor0 + unit)) = Vector4f();
}

void PrepareBuiltinVectorsGLES(BuiltinShaderParamValues& values, const CachedStateGLES& cache, bool lighting,
                               const GfxFogParams& fog)
{
    if (lighting)
    {
        Slot(values, kGlesMaterialEmission) = ToVector(cache.materialEmission);
        Slot(values, kGlesMaterialAmbient) = ToVector(cache.materialAmbient);
        Slot(values, kGlesMaterialDiffuse) = ToVector(cache.materialDiffuse);
        Slot(values, kGlesMaterialSpecular) = ToVector(cache.materialSpecular);
        Slot(values, kGlesMaterialShininess) =
            Vector4f(cache.shininess, cache.shininess, cache.shininess, cache.shininess);
    }
    if (fog.mode > kGfxFogDisabled)
    {
        Slot(values, kGlesFogColor) = Vector4f(fog.color.r, fog.color.g, fog.color.b, fog.color.a);
        float scale = 0.0f;
        float offset = 0.0f;
        const float range = fog.end - fog.start;
        // Linear fog is z * scale + offset, which equals (end - z) / (end - start). With start 10
        // and end 110, scale is -0.01 and offset 1.1, giving 1 at distance 10 and 0 at 110.
        if (fog.mode == kGfxFogLinear && std::fabs(range) > kFogMinRange)
        {
            scale = -1.0f / range;
            offset = fog.end / range;
        }
        // The first two components turn powers of e into powers of two: 2^-(1.442695 d z) equals
        // e^-(d z), and 2^-((1.2011224 d z)^2) equals e^-((d z)^2). All four are filled whichever
        // fog mode is on.
        Slot(values, kGlesFogParams) =
            Vector4f(fog.density * kFogExp2Factor, fog.density * kFogExpFactor, scale, offset);
    }
    // Written on every call, unlike the groups above; a reference not set since the cache was
    // created goes out as -1.
    Slot(values, kGlesAlphaTestReference) =
        Vector4f(cache.alphaRef, cache.alphaRef, cache.alphaRef, cache.alphaRef);
}

void PrepareFixedFunctionVectorsGLES(BuiltinShaderParamValues& values, const CachedStateGLES& cache,
                                     const FFStateGLES& ff)
{
    // A negative red marks a colour that was not set, since the cache starts at -1.
    if (cache.color[0] >= 0.0f)
        Slot(values, kGlesFFColor) = ToVector(cache.color);
    // The second bound keeps the index inside the slots even if the recorded count is larger.
    for (int unit = 0; unit < ff.textureUnitCount && unit < kMaxFFTextureUnits; ++unit)
        Slot(values, GlesBuiltinVector(kGlesTextureEnvColor0 + unit)) =
            ToVector(ff.units[unit].constantColor);
}

void WriteBuiltinMatricesGLES(const BuiltinShaderParamIndices& indices, const DeviceCacheGLES& state,
                              float compensation, const BuiltinMatrixWriterGLES& writer)
{
    const BuiltinShaderParamIndices::MatrixParamData* mat = indices.mat;
    const Matrix4x4f& world = state.world;
    const Matrix4x4f& worldView = state.worldView;
    // Passes the index entry along with the matrix, so the writer knows where to put it. Each call
    // below is guarded by gpuIndex, which also saves the products and inversions for matrices the
    // program does not use.
    const auto write = [&](int slot, const Matrix4x4f& m, bool normal = false)
    { writer.write(writer.context, mat[slot], m, normal); };

    if (mat[kMatrixMVP].gpuIndex >= 0)
        write(kMatrixMVP, state.projection * worldView);
    if (mat[kMatrixModelView].gpuIndex >= 0)
        write(kMatrixModelView, worldView);
    if (mat[kMatrixObject2World].gpuIndex >= 0)
        write(kMatrixObject2World, world);
    // Scaling the basis before inverting divides the inverse's upper block by the same factor.
    // With a world scale of 2 and compensation 0.5, the inverted basis is a pure rotation.
    if (mat[kMatrixWorld2Object].gpuIndex >= 0)
        write(kMatrixWorld2Object, Inverted(ScaledBasis(world, compensation)));
    if (mat[kMatrixTransposeModelView].gpuIndex >= 0)
        write(kMatrixTransposeModelView, Transposed(worldView));
    // The inverse transpose keeps normals perpendicular to their surface even under non-uniform
    // scale.
    if (mat[kMatrixInvTransModelView].gpuIndex >= 0)
        write(kMatrixInvTransModelView, Transposed(Inverted(ScaledBasis(worldView, compensation))));
    if (mat[kMatrixNormal].gpuIndex >= 0)
        write(kMatrixNormal, ScaledBasis(worldView, compensation), true);

    const FFStateGLES& ff = state.shared.fixedFunction;
    for (int unit = 0; unit < kMaxFFTextureUnits; ++unit)
    {
        if (mat[kMatrixTexture0 + unit].gpuIndex < 0)
            continue;
        // The count is checked before ff.units is read, so stale records of units no longer in use
        // have no effect.
        write(kMatrixTexture0 + unit, unit < ff.textureUnitCount
                                          ? TextureMatrix(ff.units[unit], world, worldView)
                                          : Matrix4x4f::identity);
    }
}
