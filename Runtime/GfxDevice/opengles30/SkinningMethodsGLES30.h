#pragma once

// The three ways the bone matrices of a transform-feedback skin reach its vertex shader. Each
// bone is 12 floats: rows 0-2 of its matrix (the shader supplies (0, 0, 0, 1)). Map hands out
// room for the floats, Unmap sends them, Bind makes them the program's before the draw,
// AfterDraw lets go of what the draw used. The staging vectors of the buffer and texture ways
// are process-wide and valid only between Map and Unmap. Main thread, with the context current.

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

class DataBufferGLES30;

// Rows 0-2 of a bone's matrix.
constexpr int32_t kTFFloatsPerBone = 12;

enum TFMethodKind : int32_t
{
    kTFMethodUniform = 0,
    kTFMethodUniformBuffer = 1,
    kTFMethodTexture = 2,
};

class TFMethod
{
public:
    explicit TFMethod(TFMethodKind kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    TFMethodKind GetKind() const { return m_Kind; }
    virtual float* Map(int32_t floatCount) = 0;
    virtual void Unmap() = 0;
    // `location`: the uniform location of the bones (the block index for the buffer way).
    virtual void Bind(GLint location) = 0;
    virtual void AfterDraw() = 0;
    // Whether it can hold that many (padded) bones, by the capabilities.
    virtual bool CanHandle(int32_t boneCount) const = 0;
    // The context is gone: lets go of its GL objects without deleting their names.
    virtual void ForgetGLObjects() = 0;

private:
    TFMethodKind m_Kind;
};

// The way the capabilities allow for that many padded bones: plain uniforms while they fit
// the vertex uniform components, else a uniform block where allowed and large enough, else a
// float texture. Allocated under kMemGfxDevice.
TFMethod* CreateTFMethodFor(int32_t paddedBoneCount);

// Plain vec4 uniforms.
class UniformTFMethod final : public TFMethod
{
public:
    UniformTFMethod() : TFMethod(kTFMethodUniform) {}
    float* Map(int32_t floatCount) override;
    void Unmap() override {}
    void Bind(GLint location) override;
    void AfterDraw() override {}
    bool CanHandle(int32_t boneCount) const override;
    void ForgetGLObjects() override {}

private:
    dynamic_array<float> m_Values{kMemGfxDevice};
};

// A dynamic uniform buffer of the pool per upload, bound at binding point 0, given back after
// the draw.
class UniformBufferTFMethod final : public TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(kTFMethodUniformBuffer) {}
    ~UniformBufferTFMethod() override;
    float* Map(int32_t floatCount) override;
    void Unmap() override;
    void Bind(GLint location) override;
    void AfterDraw() override;
    bool CanHandle(int32_t boneCount) const override;
    // Gives its buffer back to the pool, whose own forget pass drops the name.
    void ForgetGLObjects() override;

    const DataBufferGLES30* GetBuffer() const { return m_Buffer; }

private:
    DataBufferGLES30* m_Buffer = nullptr;
    int32_t m_Size = 0;
    bool m_Mapped = false;
};

// Three RGBA float textures, 3 texels wide and a row per bone, used in turn (one per skin) so
// that an upload never waits for the draw reading the previous one.
class TextureTFMethod final : public TFMethod
{
public:
    static constexpr int kTextureCount = 3;

    // Generates the three textures.
    TextureTFMethod();
    ~TextureTFMethod() override;
    float* Map(int32_t floatCount) override;
    // A texture whose height is not the row count is allocated anew at that height.
    void Unmap() override;
    void Bind(GLint location) override;
    void AfterDraw() override;
    bool CanHandle(int32_t boneCount) const override;
    void ForgetGLObjects() override;

    GLuint GetTexture(int index) const { return m_Textures[index]; }
    int GetCurrentIndex() const { return m_Current; }
    int32_t GetHeight(int index) const { return m_Heights[index]; }

private:
    GLuint m_Textures[kTextureCount] = {};
    int m_Current = 0;
    int32_t m_Rows = 0;
    int32_t m_Heights[kTextureCount] = {};
};
