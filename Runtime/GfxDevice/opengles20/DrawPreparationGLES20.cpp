// The OpenGL ES 2.0 device's preparation of each draw: the values recorded between draws
// (material, fog, alpha reference, texture-stage colours) become built-in values, the
// program is chosen (a generated fixed-function one when no GPU program is bound) and the
// per-draw matrices are sent to the locations it has.

#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FFProgramKey.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GlesBuiltinVectors.h"

namespace
{
// sqrt(log2 e) and log2 e: the exponential fog kinds' density factors.
constexpr float kFogExp2Factor = 1.2011224f;
constexpr float kFogExpFactor = 1.442695f;
constexpr float kFogMinRange = 0.0001f;
constexpr int32_t kUniformScaleNormalization = 1;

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

// The upper-left 3 x 3 block scaled by `scale`.
Matrix4x4f ScaledBasis(const Matrix4x4f& m, float scale)
{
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

float ColumnLength(const Matrix4x4f& m, int column)
{
    const float x = m.Get(0, column);
    const float y = m.Get(1, column);
    const float z = m.Get(2, column);
    return std::sqrt(x * x + y * y + z * z);
}

void UploadMatrix(GLint location, const Matrix4x4f& m)
{
    GL().glUniformMatrix4fv(location, 1, GL_FALSE, m.GetPtr());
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
} // namespace

void GfxDeviceGLES20::BeforeDrawCall(bool)
{
    BindPendingRenderTargets();
    Matrix4x4f worldView;
    GetWorldViewMatrix(worldView);

    Vector4f* vectors = m_BuiltinParamValues.vectors;
    const CachedStateGLES20& cache = m_State.cache;
    if (m_State.shared.fixedFunction.lighting)
    {
        vectors[GlesBuiltinVectorSlot(kGlesMaterialEmission)] = ToVector(cache.materialEmission);
        vectors[GlesBuiltinVectorSlot(kGlesMaterialAmbient)] = ToVector(cache.materialAmbient);
        vectors[GlesBuiltinVectorSlot(kGlesMaterialDiffuse)] = ToVector(cache.materialDiffuse);
        vectors[GlesBuiltinVectorSlot(kGlesMaterialSpecular)] = ToVector(cache.materialSpecular);
        vectors[GlesBuiltinVectorSlot(kGlesMaterialShininess)] =
            Vector4f(cache.shininess, cache.shininess, cache.shininess, cache.shininess);
    }
    if (m_FogParams.mode > kGfxFogDisabled)
    {
        const ColorRGBAf& color = m_FogParams.color;
        vectors[GlesBuiltinVectorSlot(kGlesFogColor)] = Vector4f(color.r, color.g, color.b, color.a);
        float scale = 0.0f;
        float offset = 0.0f;
        const float range = m_FogParams.end - m_FogParams.start;
        if (m_FogParams.mode == kGfxFogLinear && std::fabs(range) > kFogMinRange)
        {
            scale = -1.0f / range;
            offset = m_FogParams.end / range;
        }
        vectors[GlesBuiltinVectorSlot(kGlesFogParams)] = Vector4f(
            m_FogParams.density * kFogExp2Factor, m_FogParams.density * kFogExpFactor, scale, offset);
    }
    vectors[GlesBuiltinVectorSlot(kGlesAlphaTestReference)] =
        Vector4f(cache.alphaRef, cache.alphaRef, cache.alphaRef, cache.alphaRef);

    const BuiltinShaderParamIndices* indices = nullptr;
    UniformCache* uniforms = nullptr;
    if (m_Program == nullptr)
    {
        ApplyFixedFunctionProgram(indices, uniforms);
    }
    else
    {
        const int variant = m_Program->ApplyGpuProgram(*m_ProgramParams, m_ProgramValues.data());
        uniforms = &m_Program->GetUniformCache(variant);
        indices = &m_ProgramParams->GetBuiltinIndices();
    }
    m_BuiltinParamIndices[kShaderVertex] = indices;
    UploadBuiltinMatrices(*indices, *uniforms);
}

void GfxDeviceGLES20::ApplyFixedFunctionProgram(const BuiltinShaderParamIndices*& indices,
                                                UniformCache*& uniforms)
{
    Vector4f* vectors = m_BuiltinParamValues.vectors;
    const CachedStateGLES20& cache = m_State.cache;
    const FFStateGLES& ff = m_State.shared.fixedFunction;
    // The reset colour is no colour anyone set: the built-in keeps its white.
    if (cache.color[0] >= 0.0f)
        vectors[GlesBuiltinVectorSlot(kGlesFFColor)] = ToVector(cache.color);
    for (int unit = 0; unit < ff.textureUnitCount && unit < kMaxFFTextureUnits; ++unit)
        vectors[GlesBuiltinVectorSlot(GlesBuiltinVector(kGlesTextureEnvColor0 + unit))] =
            ToVector(ff.units[unit].constantColor);

    FFProgramKey key;
    BuildFFProgramKey(ff, m_FogParams, key);
    FFProgramGLES& program = m_FFPrograms.GetProgram(key);
    const PropertySheetValueSource values(m_FFValueSheet);
    ApplyFFProgram(program, values);
    indices = &program.GetParameters().GetBuiltinIndices();
    uniforms = &program.GetUniformCache();
}

void GfxDeviceGLES20::UploadBuiltinMatrices(const BuiltinShaderParamIndices& indices, UniformCache& uniforms)
{
    const BuiltinShaderParamIndices::MatrixParamData* mat = indices.mat;
    const Matrix4x4f& world = m_State.world;
    const Matrix4x4f& worldView = m_State.worldView;
    const Vector4f& scaleVector = m_BuiltinParamValues.instanceVector;
    const float compensation =
        m_State.cache.normalization == kUniformScaleNormalization ? scaleVector.w : 1.0f;

    if (mat[kMatrixMVP].gpuIndex >= 0)
        UploadMatrix(mat[kMatrixMVP].gpuIndex, m_State.projection * worldView);
    if (mat[kMatrixModelView].gpuIndex >= 0)
        UploadMatrix(mat[kMatrixModelView].gpuIndex, worldView);
    if (mat[kMatrixObject2World].gpuIndex >= 0)
        UploadMatrix(mat[kMatrixObject2World].gpuIndex, world);
    if (mat[kMatrixWorld2Object].gpuIndex >= 0)
        UploadMatrix(mat[kMatrixWorld2Object].gpuIndex, Inverted(ScaledBasis(world, compensation)));
    if (mat[kMatrixTransposeModelView].gpuIndex >= 0)
        UploadMatrix(mat[kMatrixTransposeModelView].gpuIndex, Transposed(worldView));
    if (mat[kMatrixInvTransModelView].gpuIndex >= 0)
        UploadMatrix(mat[kMatrixInvTransModelView].gpuIndex,
                     Transposed(Inverted(ScaledBasis(worldView, compensation))));
    if (mat[kMatrixNormal].gpuIndex >= 0)
    {
        const Matrix3x3f normal(ScaledBasis(worldView, compensation));
        GL().glUniformMatrix3fv(mat[kMatrixNormal].gpuIndex, 1, GL_FALSE, normal.m_Data);
    }

    const FFStateGLES& ff = m_State.shared.fixedFunction;
    for (int unit = 0; unit < kMaxFFTextureUnits; ++unit)
    {
        const GLint location = mat[kMatrixTexture0 + unit].gpuIndex;
        if (location < 0)
            continue;
        if (unit >= ff.textureUnitCount)
        {
            UploadMatrix(location, Matrix4x4f::identity);
            continue;
        }
        const FFTextureUnitGLES& record = ff.units[unit];
        const Matrix4x4f texture(record.textureMatrix);
        switch (record.texGen)
        {
        case kTexGenNone:
        case kTexGenObject:
            UploadMatrix(location, record.identityMatrix ? Matrix4x4f::identity : texture);
            break;
        case kTexGenEyeLinear:
            UploadMatrix(location, texture * worldView);
            break;
        case kTexGenSphereMap:
        {
            const float s = 0.5f / ColumnLength(worldView, 0);
            Matrix4x4f bias;
            bias.SetScale(Vector3f(s, s, 0.0f));
            bias.SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
            UploadMatrix(location, texture * bias * WithoutTranslation(worldView));
            break;
        }
        case kTexGenCubeReflect:
        case kTexGenCubeNormal:
            UploadMatrix(location, WithoutTranslation(ScaledBasis(worldView, 1.0f / ColumnLength(world, 0))));
            break;
        default:
            ErrorString(Format("Unknown TexGen mode %d", record.texGen));
            UploadMatrix(location, Matrix4x4f::identity);
            break;
        }
    }

    const BuiltinShaderParamIndices::VectorParamData& scale = indices.vec[0];
    if (scale.gpuIndex >= 0)
        uniforms.SetUniformByDimension(false, scale.gpuIndex, &scaleVector, scale.dim);
}
