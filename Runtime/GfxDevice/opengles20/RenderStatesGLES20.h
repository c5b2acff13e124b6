#pragma once

// The OpenGL ES 2.0 device's state objects and the tables that translate the engine's
// comparison, stencil-operation, blend-factor and blend-operation codes to GL enums. Each
// kind is cached by its descriptor's bytes: the descriptor is copied field by field into a
// zeroed key first, so padding bytes (the depth and stencil descriptors have some) never
// make two equal descriptors differ. Objects live until the cache goes, so equal descriptors
// always give the same pointer. Main thread.

#include <GLES2/gl2.h>

#include <cstring>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/RenderStates.h"

// Engine code to GL enum; codes outside a table give the first entry.
GLenum CompareFunctionGLES20(int32_t function);
GLenum StencilOperationGLES20(int32_t operation);
GLenum BlendFactorGLES20(int32_t factor);
GLenum BlendOperationGLES20(int32_t operation);

enum BlendOperationCode : int32_t
{
    kBlendOpMin = 3,
    kBlendOpMax = 4,
};

struct DeviceDepthStateGLES20 : DeviceDepthState
{
    GLenum depthFunc = GL_ALWAYS;
};

// One face's stencil test in GL terms.
struct StencilFaceGLES20
{
    GLenum function = GL_ALWAYS;
    GLenum failOp = GL_KEEP;
    GLenum zFailOp = GL_KEEP;
    GLenum passOp = GL_KEEP;
};

struct DeviceStencilStateGLES20 : DeviceStencilState
{
    StencilFaceGLES20 front;
    StencilFaceGLES20 back;
};

// Orders descriptors by their bytes.
template <typename Desc> struct DescriptorBytesLess
{
    bool operator()(const Desc& a, const Desc& b) const { return std::memcmp(&a, &b, sizeof(Desc)) < 0; }
};

class RenderStateCacheGLES20
{
public:
    RenderStateCacheGLES20() = default;
    ~RenderStateCacheGLES20();
    RenderStateCacheGLES20(const RenderStateCacheGLES20&) = delete;
    RenderStateCacheGLES20& operator=(const RenderStateCacheGLES20&) = delete;

    DeviceBlendState* GetBlendState(const GfxBlendStateDesc& desc);
    DeviceDepthStateGLES20* GetDepthState(const GfxDepthStateDesc& desc);
    DeviceStencilStateGLES20* GetStencilState(const GfxStencilStateDesc& desc);
    DeviceRasterState* GetRasterState(const GfxRasterStateDesc& desc);

private:
    template <typename Desc, typename State>
    using StateMap = core::map<Desc, State*, kMemGfxDevice, DescriptorBytesLess<Desc>>;

    StateMap<GfxBlendStateDesc, DeviceBlendState> m_Blend;
    StateMap<GfxDepthStateDesc, DeviceDepthStateGLES20> m_Depth;
    StateMap<GfxStencilStateDesc, DeviceStencilStateGLES20> m_Stencil;
    StateMap<GfxRasterStateDesc, DeviceRasterState> m_Raster;
};
