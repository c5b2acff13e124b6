#pragma once

// The OpenGL ES devices' state objects and the tables that translate the engine's
// comparison, stencil-operation, blend-factor and blend-operation codes to GL enums. The
// devices differ only in compare code 0 ("no comparison"): each cache is made with the GL
// function that code stands for (GL_ALWAYS on OpenGL ES 2.0, GL_NEVER on 3.0). Each
// kind is cached by its descriptor's bytes: the descriptor is copied field by field into a
// zeroed key first, so padding bytes (the depth and stencil descriptors have some) never
// make two equal descriptors differ. Objects live until the cache goes, so equal descriptors
// always give the same pointer. Main thread.

#include <GLES2/gl2.h>

#include <cstring>
#include <functional>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/GLES/DeviceCacheGLES.h"
#include "Runtime/GfxDevice/RenderStates.h"

// What compare code 0 ("no comparison") stands for on each device: a stencil test with it
// passes everything on OpenGL ES 2.0 and nothing on 3.0 (depth and alpha tests are switched
// off for it instead).
constexpr GLenum kCompareOffGLES20 = GL_ALWAYS;
constexpr GLenum kCompareOffGLES30 = GL_NEVER;

// Engine code to GL enum; codes outside a table give the first entry, compare codes
// outside theirs (and code 0) `compareOff`.
GLenum CompareFunctionGLES(int32_t function, GLenum compareOff);
GLenum StencilOperationGLES(int32_t operation);
GLenum BlendFactorGLES(int32_t factor);
GLenum BlendOperationGLES(int32_t operation);

enum BlendOperationCode : int32_t
{
    kBlendOpMin = 3,
    kBlendOpMax = 4,
};

struct DeviceDepthStateGLES : DeviceDepthState
{
    GLenum depthFunc = GL_ALWAYS;
};

// One face's stencil test in GL terms.
struct StencilFaceGLES
{
    GLenum function = GL_ALWAYS;
    GLenum failOp = GL_KEEP;
    GLenum zFailOp = GL_KEEP;
    GLenum passOp = GL_KEEP;
};

struct DeviceStencilStateGLES : DeviceStencilState
{
    StencilFaceGLES front;
    StencilFaceGLES back;
};

class RenderStateCacheGLES
{
public:
    explicit RenderStateCacheGLES(GLenum compareOff) : m_CompareOff(compareOff) {}
    ~RenderStateCacheGLES();
    RenderStateCacheGLES(const RenderStateCacheGLES&) = delete;
    RenderStateCacheGLES& operator=(const RenderStateCacheGLES&) = delete;

    DeviceBlendState* GetBlendState(const GfxBlendStateDesc& desc);
    DeviceDepthStateGLES* GetDepthState(const GfxDepthStateDesc& desc);
    DeviceStencilStateGLES* GetStencilState(const GfxStencilStateDesc& desc);
    DeviceRasterState* GetRasterState(const GfxRasterStateDesc& desc);

private:
    template <typename Desc, typename State>
    using StateMap = core::map<Desc, State*, kMemGfxDevice, std::less<Desc>>;

    const GLenum m_CompareOff;

    StateMap<GfxBlendStateDesc, DeviceBlendState> m_Blend;
    StateMap<GfxDepthStateDesc, DeviceDepthStateGLES> m_Depth;
    StateMap<GfxStencilStateDesc, DeviceStencilStateGLES> m_Stencil;
    StateMap<GfxRasterStateDesc, DeviceRasterState> m_Raster;
};

// The devices' setters of the same names, over their cache and current-state pointers. A
// raster state sets the cull mode and polygon offset where they differ from the cache; null
// only clears the pointer.
void SetRasterStateGLES(const DeviceRasterState* state, const DeviceRasterState*& current,
                        CachedStateGLES& cache);
// Nothing for the current state; otherwise the depth test, function and write mask change where
// they differ from the previous state's (a null previous state differs in everything).
void SetDepthStateGLES(const DeviceDepthState* state, const DeviceDepthStateGLES*& current);
// Nothing when state and reference are the current ones; otherwise the test on or off, both
// faces (the front alone without two-sided stencil) and the write mask.
void SetStencilStateGLES(const DeviceStencilState* state, int32_t stencilRef,
                         const DeviceStencilStateGLES*& current, CachedStateGLES& cache);
