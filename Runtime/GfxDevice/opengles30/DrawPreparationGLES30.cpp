// The OpenGL ES 3.0 device's preparation of each draw, step for step the OpenGL ES 2.0
// device's: the values recorded between draws become built-in values, the program is chosen
// (a generated fixed-function one of text version 300 when no GPU program is bound), and the
// per-draw matrices go to the program, into its uniform blocks where it has them; last the
// changed blocks are uploaded and bound.

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/GfxDevice/GLES/BuiltinValuesGLES.h"
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FFProgramKey.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/MaterialPropertiesGLES.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"

namespace
{
constexpr int32_t kUniformScaleNormalization = 1;

struct MatrixTarget
{
    UniformBufferSet& blocks;
    const GpuProgramParameters& params;
};

// A matrix in a uniform block goes into the block's copy (column by column at the block's
// stride); any other to its uniform.
void WriteMatrix(void* context, const BuiltinShaderParamIndices::MatrixParamData& entry, const Matrix4x4f& m,
                 bool normalMatrix)
{
    const auto& target = *static_cast<const MatrixTarget*>(context);
    const int size = normalMatrix ? 3 : 4;
    if (entry.cbID == -1)
    {
        if (normalMatrix)
            GL().glUniformMatrix3fv(entry.gpuIndex, 1, GL_FALSE, Matrix3x3f(m).m_Data);
        else
            GL().glUniformMatrix4fv(entry.gpuIndex, 1, GL_FALSE, m.GetPtr());
        return;
    }
    for (const GpuProgramParameters::ConstantBuffer& buffer : target.params.GetConstantBuffers())
    {
        if (buffer.name != entry.cbID)
            continue;
        const int32_t block = target.blocks.Find(buffer.name, buffer.binding, buffer.size);
        if (block >= 0)
            target.blocks.SetMatrix(block, entry.gpuIndex, m.GetPtr(), size, buffer.matrixStride);
        return;
    }
}
} // namespace

void GfxDeviceGLES30::BeforeDrawCall(bool)
{
    m_State.UpdateWorldView(m_BuiltinParamValues.matrices[kShaderMatView]);
    PrepareBuiltinVectorsGLES(m_BuiltinParamValues, m_State.cache, m_State.shared.fixedFunction.lighting,
                              m_FogParams);

    const BuiltinShaderParamIndices* indices = nullptr;
    const GpuProgramParameters* params = nullptr;
    UniformCache* uniforms = nullptr;
    int variant = 0;
    if (m_Program == nullptr)
    {
        ApplyFixedFunctionProgram(indices, params, uniforms);
    }
    else
    {
        variant = m_Program->ApplyGpuProgram(*m_ProgramParams, m_ProgramValues.data());
        uniforms = &m_Program->GetUniformCache(variant);
        params = m_ProgramParams;
        indices = &params->GetBuiltinIndices();
    }
    m_BuiltinParamIndices[kShaderVertex] = indices;
    UploadBuiltinMatrices(*indices, *params, *uniforms);
    m_State.uniformBuffers.UploadAndBind();
    ApplyPendingMaterialProperties(m_MaterialVectors, m_MaterialFloats, m_Program, variant,
                                       m_ProgramParams, *this);
}

void GfxDeviceGLES30::ApplyFixedFunctionProgram(const BuiltinShaderParamIndices*& indices,
                                                const GpuProgramParameters*& params, UniformCache*& uniforms)
{
    const FFStateGLES& ff = m_State.shared.fixedFunction;
    PrepareFixedFunctionVectorsGLES(m_BuiltinParamValues, m_State.cache, ff);

    FFProgramKey key;
    BuildFFProgramKey(ff, m_FogParams, key);
    FFProgramGLES& program = m_FFPrograms.GetProgram(key);
    const PropertySheetValueSource values(m_FFValueSheet);
    ApplyFFProgram(program, values);
    params = &program.GetParameters();
    indices = &params->GetBuiltinIndices();
    uniforms = &program.GetUniformCache();
}

void GfxDeviceGLES30::UploadBuiltinMatrices(const BuiltinShaderParamIndices& indices,
                                            const GpuProgramParameters& params, UniformCache& uniforms)
{
    const Vector4f& scaleVector = m_BuiltinParamValues.instanceVector;
    const float compensation =
        m_State.cache.normalization == kUniformScaleNormalization ? scaleVector.w : 1.0f;
    MatrixTarget target{m_State.uniformBuffers, params};
    WriteBuiltinMatricesGLES(indices, m_State, compensation, BuiltinMatrixWriterGLES{&WriteMatrix, &target});
    const BuiltinShaderParamIndices::VectorParamData& scale = indices.vec[0];
    if (scale.gpuIndex >= 0)
        uniforms.SetUniformByDimension(false, scale.gpuIndex, &scaleVector, scale.dim);
}
