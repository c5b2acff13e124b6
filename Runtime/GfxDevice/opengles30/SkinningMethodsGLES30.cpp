#include "Runtime/GfxDevice/opengles30/SkinningMethodsGLES30.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/DeviceCacheGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/DeviceStateGLES30.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{

// Shared by every info of the buffer and texture ways; valid between Map and Unmap.
dynamic_array<float>& StagingFloats(int32_t count)
{
    static dynamic_array<float> staging{kMemGfxDevice};
    if (staging.size() < size_t(count))
        staging.resize_uninitialized(size_t(count));
    return staging;
}

bool UniformsHold(int32_t boneCount)
{
    return boneCount < (GetGraphicsCaps().gles.maxVertexUniformComponents / 4 - 10) / 3;
}

bool UniformBlockHolds(int32_t boneCount)
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    return gles.allowUniformBufferSkinning && gles.maxUniformBlockSize / (kTFFloatsPerBone * 4) >= boneCount;
}

// The skinning binds textures on unit 0 behind the device's back: its record of the unit is
// no longer known.
void ForgetUnitZero()
{
    SetActiveTextureUnitGLES30(0);
    if (DeviceCacheGLES* state = GetCurrentDeviceCacheGLES())
        state->Unit(0).boundTexture = -1;
}
} // namespace

TFMethod* CreateTFMethodFor(int32_t paddedBoneCount)
{
    if (UniformsHold(paddedBoneCount))
        return VEXEL_NEW(UniformTFMethod, kMemGfxDevice);
    if (UniformBlockHolds(paddedBoneCount))
        return VEXEL_NEW(UniformBufferTFMethod, kMemGfxDevice);
    return VEXEL_NEW(TextureTFMethod, kMemGfxDevice);
}

float* UniformTFMethod::Map(int32_t floatCount)
{
    m_Values.resize_uninitialized(size_t(floatCount));
    return m_Values.data();
}

void UniformTFMethod::Bind(GLint location)
{
    GL().glUniform4fv(location, static_cast<GLsizei>(m_Values.size() / 4), m_Values.data());
}

bool UniformTFMethod::CanHandle(int32_t boneCount) const
{
    return UniformsHold(boneCount);
}

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    GetDataBufferPool().Release(m_Buffer);
}

float* UniformBufferTFMethod::Map(int32_t floatCount)
{
    m_Size = floatCount * 4;
    DataBufferPool& pool = GetDataBufferPool();
    pool.Release(m_Buffer);
    m_Buffer = pool.Acquire(m_Size, kDataBufferDynamicUniform);
    m_Mapped = false;
    if (GetGraphicsCaps().gles.mapBuffersForVertexWrites)
    {
        if (void* mapped = m_Buffer->MapRange(0, m_Size, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT))
        {
            m_Mapped = true;
            return static_cast<float*>(mapped);
        }
    }
    return StagingFloats(floatCount).data();
}

void UniformBufferTFMethod::Unmap()
{
    if (m_Mapped)
        m_Buffer->Unmap();
    else
        m_Buffer->Update(0, m_Size, StagingFloats(0).data());
    m_Mapped = false;
    m_Buffer->MarkUpdated();
}

void UniformBufferTFMethod::Bind(GLint)
{
    // A second skin without a bone upload between has no buffer: the block reads nothing.
    GL().ext.bindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer != nullptr ? m_Buffer->GetBuffer() : 0);
}

void UniformBufferTFMethod::AfterDraw()
{
    if (m_Buffer == nullptr)
        return;
    m_Buffer->MarkUsed();
    GetDataBufferPool().Release(m_Buffer);
    m_Buffer = nullptr;
}

bool UniformBufferTFMethod::CanHandle(int32_t boneCount) const
{
    return UniformBlockHolds(boneCount);
}

void UniformBufferTFMethod::ForgetGLObjects()
{
    GetDataBufferPool().Release(m_Buffer);
    m_Buffer = nullptr;
    m_Mapped = false;
}

TextureTFMethod::TextureTFMethod() : TFMethod(kTFMethodTexture)
{
    GL().glGenTextures(kTextureCount, m_Textures);
}

TextureTFMethod::~TextureTFMethod()
{
    // Generated together; forgotten together after a lost context.
    if (m_Textures[0] != 0)
        GL().glDeleteTextures(kTextureCount, m_Textures);
}

float* TextureTFMethod::Map(int32_t floatCount)
{
    m_Rows = floatCount / kTFFloatsPerBone;
    return StagingFloats(floatCount).data();
}

void TextureTFMethod::Unmap()
{
    const GLFunctions& gl = GL();
    ForgetUnitZero();
    gl.glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
    const float* data = StagingFloats(0).data();
    // The shader addresses rows by the padded bone count: a texture of another height (taller
    // after the count shrank) would put them elsewhere.
    if (m_Heights[m_Current] != m_Rows)
    {
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_Rows, 0, GL_RGBA, GL_FLOAT, data);
        m_Heights[m_Current] = m_Rows;
    }
    else
    {
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_Rows, GL_RGBA, GL_FLOAT, data);
    }
}

void TextureTFMethod::Bind(GLint)
{
    ForgetUnitZero();
    GL().glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
}

void TextureTFMethod::AfterDraw()
{
    GL().glBindTexture(GL_TEXTURE_2D, 0);
    m_Current = (m_Current + 1) % kTextureCount;
}

bool TextureTFMethod::CanHandle(int32_t boneCount) const
{
    return boneCount <= GetGraphicsCaps().maxTextureSize;
}

void TextureTFMethod::ForgetGLObjects()
{
    for (int i = 0; i < kTextureCount; ++i)
    {
        m_Textures[i] = 0;
        m_Heights[i] = 0;
    }
}
