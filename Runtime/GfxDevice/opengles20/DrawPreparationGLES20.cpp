// The OpenGL ES 2.0 device's preparation of each draw: the values recorded between draws
// (material, fog, alpha reference, texture-stage colours) become built-in values, the
// program is chosen (a generated fixed-function one when no GPU program is bound) and the
// per-draw matrices are sent to the locations it has, then a renderer's property overrides.

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/GfxDevice/GLES/BuiltinValuesGLES.h"
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FFProgramKey.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/MaterialPropertiesGLES.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

namespace
{
constexpr int32_t kUniformScaleNormalization = 1;

void UploadMatrix(void*, const BuiltinShaderParamIndices::MatrixParamData& entry, const Matrix4x4f& m,
                  bool normalMatrix)
{
    if (normalMatrix)
    {
        const Matrix3x3f normal(m);
        GL().glUniformMatrix3fv(entry.gpuIndex, 1, GL_FALSE, normal.m_Data);
    }
    else
    {
        GL().glUniformMatrix4fv(entry.gpuIndex, 1, GL_FALSE, m.GetPtr());
    }
}
} // namespace

void GfxDeviceGLES20::BeforeDrawCall(bool)
{
    BindPendingRenderTargets();
    m_State.UpdateWorldView(m_BuiltinParamValues.matrices[kShaderMatView]);
    PrepareBuiltinVectorsGLES(m_BuiltinParamValues, m_State.cache, m_State.shared.fixedFunction.lighting,
                              m_FogParams);

    const BuiltinShaderParamIndices* indices = nullptr;
    UniformCache* uniforms = nullptr;
    int variant = 0;
    if (m_Program == nullptr)
    {
        ApplyFixedFunctionProgram(indices, uniforms);
    }
    else
    {
        variant = m_Program->ApplyGpuProgram(*m_ProgramParams, m_ProgramValues.data());
        uniforms = &m_Program->GetUniformCache(variant);
        indices = &m_ProgramParams->GetBuiltinIndices();
    }
    m_BuiltinParamIndices[kShaderVertex] = indices;
    UploadBuiltinMatrices(*indices, *uniforms);
    ApplyPendingMaterialProperties(m_MaterialVectors, m_MaterialFloats, m_Program, variant,
                                       m_ProgramParams, *this);
}

void GfxDeviceGLES20::ApplyFixedFunctionProgram(const BuiltinShaderParamIndices*& indices,
                                                UniformCache*& uniforms)
{
    const FFStateGLES& ff = m_State.shared.fixedFunction;
    PrepareFixedFunctionVectorsGLES(m_BuiltinParamValues, m_State.cache, ff);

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
    const Vector4f& scaleVector = m_BuiltinParamValues.instanceVector;
    const float compensation =
        m_State.cache.normalization == kUniformScaleNormalization ? scaleVector.w : 1.0f;
    WriteBuiltinMatricesGLES(indices, m_State, compensation, BuiltinMatrixWriterGLES{&UploadMatrix, nullptr});
    const BuiltinShaderParamIndices::VectorParamData& scale = indices.vec[0];
    if (scale.gpuIndex >= 0)
        uniforms.SetUniformByDimension(false, scale.gpuIndex, &scaleVector, scale.dim);
}
