/*
 * Translates render-state descriptions into GL enums, keeps one state object for each distinct
 * description, and applies those objects to the context. The Get methods of RenderStateCacheGLES
 * build a state on the first request and return the same pointer afterwards; the cache owns the
 * objects and deletes them in its destructor. The Set functions skip GL calls by comparing with
 * the current state or with CachedStateGLES, so both have to mirror what the context really holds.
 * A null state is recorded as current but sends nothing to GL.
 */
#include "Runtime/GfxDevice/GLES/RenderStatesGLES.h"

#include <GLES2/gl2ext.h>

#include <iterator>
#include <utility>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr int32_t kCompareDisabled = 0;
constexpr int32_t kCullFront = 1;
constexpr int32_t kCullBack = 2;

// Entry 0 stands for the cache's own "no comparison" function.
constexpr GLenum kCompareFunctions[] = {GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                         GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
// The position in the table is the description's code, so the order can't change: 5 gives
// GL_SRC_ALPHA and 10 gives GL_ONE_MINUS_SRC_ALPHA.
constexpr GLenum kBlendFactors[] = {GL_ZERO,
                                    GL_ONE,
                                    GL_DST_COLOR,
                                    GL_SRC_COLOR,
                                    GL_ONE_MINUS_DST_COLOR,
                                    GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_COLOR,
                                    GL_DST_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA,
                                    GL_SRC_ALPHA_SATURATE,
                                    GL_ONE_MINUS_SRC_ALPHA};
// The EXT names have the same values as the core GL_MIN and GL_MAX of ES 3.0.
constexpr GLenum kBlendOperations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT,
                                       GL_MAX_EXT};

template <size_t N> GLenum Translate(const GLenum (&table)[N], int32_t code)
{
    // A code outside the table falls back on its first entry: GL_KEEP, GL_ZERO or GL_FUNC_ADD.
    return code >= 0 && static_cast<size_t>(code) < N ? table[code] : table[0];
}

// The four codes share one type, so swapped arguments would compile unnoticed; the order is
// function, stencil fail, depth fail, pass.
void TranslateFace(int32_t function, int32_t fail, int32_t zFail, int32_t pass, GLenum compareOff,
                   StencilFaceGLES& out)
{
    out.function = CompareFunctionGLES(function, compareOff);
    out.failOp = StencilOperationGLES(fail);
    out.zFailOp = StencilOperationGLES(zFail);
    out.passOp = StencilOperationGLES(pass);
}

template <typename Map> void DeleteStates(Map& map)
{
    // The maps hold raw pointers, so clear() alone would leak the states.
    for (auto& entry : map)
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    map.clear();
}

// Runs fill once per distinct key, before the insertion, so the map holds only filled states.
// Equal descriptions share one pointer, which lets the setters compare pointers instead of fields.
template <typename State, typename Map, typename Desc, typename Fill>
State* FindOrInsert(Map& map, const Desc& key, Fill fill)
{
    const auto found = map.find(key);
    if (found != map.end())
        return found->second;
    State* state = VEXEL_NEW(State, kMemGfxDevice);
    fill(*state);
    map.emplace(key, state);
    return state;
}
} // namespace

GLenum CompareFunctionGLES(int32_t function, GLenum compareOff)
{
    // Code 0 and codes from 9 up give compareOff, not the first table entry; 1 to 8 run from
    // GL_NEVER to GL_ALWAYS.
    if (function <= 0 || static_cast<size_t>(function) >= std::size(kCompareFunctions))
        return compareOff;
    return kCompareFunctions[function];
}

GLenum StencilOperationGLES(int32_t operation)
{
    return Translate(kStencilOperations, operation);
}

GLenum BlendFactorGLES(int32_t factor)
{
    return Translate(kBlendFactors, factor);
}

GLenum BlendOperationGLES(int32_t operation)
{
    return Translate(kBlendOperations, operation);
}

RenderStateCacheGLES::~RenderStateCacheGLES()
{
    DeleteStates(m_Blend);
    DeleteStates(m_Depth);
    DeleteStates(m_Stencil);
    DeleteStates(m_Raster);
}

DeviceBlendState* RenderStateCacheGLES::GetBlendState(const GfxBlendStateDesc& desc)
{
    const GfxBlendStateDesc& key = desc;
    return FindOrInsert<DeviceBlendState>(m_Blend, key,
                                          [&](DeviceBlendState& state) { state.sourceState = key; });
}

DeviceDepthStateGLES* RenderStateCacheGLES::GetDepthState(const GfxDepthStateDesc& desc)
{
    const GfxDepthStateDesc& key = desc;
    return FindOrInsert<DeviceDepthStateGLES>(m_Depth, key,
                                              [&](DeviceDepthStateGLES& state)
                                              {
                                                  state.sourceState = key;
                                                  // m_CompareOff is read only when the state is built;
                                                  // states already in the map keep the function they
                                                  // were given.
                                                  state.depthFunc =
                                                      CompareFunctionGLES(key.depthFunc, m_CompareOff);
                                              });
}

DeviceStencilStateGLES* RenderStateCacheGLES::GetStencilState(const GfxStencilStateDesc& desc)
{
    const GfxStencilStateDesc& key = desc;
    return FindOrInsert<DeviceStencilStateGLES>(
        m_Stencil, key,
        [&](DeviceStencilStateGLES& state)
        {
            state.sourceState = key;
            TranslateFace(key.stencilFuncFront, key.stencilFailOpFront, key.stencilZFailOpFront,
                          key.stencilPassOpFront, m_CompareOff, state.front);
            TranslateFace(key.stencilFuncBack, key.stencilFailOpBack, key.stencilZFailOpBack,
                          key.stencilPassOpBack, m_CompareOff, state.back);
        });
}

DeviceRasterState* RenderStateCacheGLES::GetRasterState(const GfxRasterStateDesc& desc)
{
    const GfxRasterStateDesc& key = desc;
    return FindOrInsert<DeviceRasterState>(m_Raster, key,
                                           [&](DeviceRasterState& state) { state.sourceState = key; });
}

void SetRasterStateGLES(const DeviceRasterState* state, const DeviceRasterState*& current,
                        CachedStateGLES& cache)
{
    // The comparisons below use the cached values, not the previous state, so a null state in
    // between doesn't cause the same settings to be sent again.
    current = state;
    if (state == nullptr)
        return;
    const GfxRasterStateDesc& desc = state->sourceState;
    const GLFunctions& gl = GL();
    if (desc.cullMode != cache.cullMode)
    {
        // Any mode other than front or back turns culling off.
        if (desc.cullMode == kCullBack || desc.cullMode == kCullFront)
        {
            gl.glCullFace(desc.cullMode == kCullBack ? GL_BACK : GL_FRONT);
            gl.glEnable(GL_CULL_FACE);
        }
        else
        {
            gl.glDisable(GL_CULL_FACE);
        }
        cache.cullMode = desc.cullMode;
    }
    const float factor = desc.slopeScaledDepthBias;
    const float units = static_cast<float>(desc.depthBias);
    if (factor != cache.polygonOffsetFactor || units != cache.polygonOffsetUnits)
    {
        gl.glPolygonOffset(factor, units);
        // GL ignores the offset while the capability is off, so one non-zero value is enough to
        // enable it.
        if (factor == 0.0f && units == 0.0f)
            gl.glDisable(GL_POLYGON_OFFSET_FILL);
        else
            gl.glEnable(GL_POLYGON_OFFSET_FILL);
        cache.polygonOffsetFactor = factor;
        cache.polygonOffsetUnits = units;
    }
}

void SetDepthStateGLES(const DeviceDepthState* state, const DeviceDepthStateGLES*& current)
{
    if (state == current)
        return;
    const DeviceDepthStateGLES* previous = current;
    // The cast is unchecked: the state has to be one that GetDepthState made.
    const auto* next = static_cast<const DeviceDepthStateGLES*>(state);
    current = next;
    if (next == nullptr)
        return;
    const GLFunctions& gl = GL();
    const int32_t func = next->sourceState.depthFunc;
    // After a null state there is nothing to compare with, so the test, function and mask are all
    // sent again.
    if (previous == nullptr || previous->sourceState.depthFunc != func)
    {
        if (func == kCompareDisabled)
        {
            gl.glDisable(GL_DEPTH_TEST);
        }
        else
        {
            // Going from GL_LEQUAL to GL_LESS sends only the function; coming from the disabled
            // code, the test has to be switched on as well.
            if (previous == nullptr || previous->sourceState.depthFunc == kCompareDisabled)
                gl.glEnable(GL_DEPTH_TEST);
            gl.glDepthFunc(next->depthFunc);
        }
    }
    // The mask is tracked even while the test is off, so it is already right when a later state
    // with the same depthWrite turns the test on.
    if (previous == nullptr || previous->sourceState.depthWrite != next->sourceState.depthWrite)
        gl.glDepthMask(next->sourceState.depthWrite ? GL_TRUE : GL_FALSE);
}

void SetStencilStateGLES(const DeviceStencilState* state, int32_t stencilRef,
                         const DeviceStencilStateGLES*& current, CachedStateGLES& cache)
{
    // The reference value isn't part of the description, yet GL takes it together with the
    // function, so the same state with a new reference has to be sent again.
    if (state == current && stencilRef == cache.stencilRef)
        return;
    const auto* stencil = static_cast<const DeviceStencilStateGLES*>(state);
    current = stencil;
    if (stencil == nullptr)
        return;
    const GfxStencilStateDesc& desc = stencil->sourceState;
    const GLFunctions& gl = GL();
    if (desc.stencilEnable)
        gl.glEnable(GL_STENCIL_TEST);
    else
        gl.glDisable(GL_STENCIL_TEST);
    // Without separate faces, the front settings serve both and the back ones go unused.
    if (GetGraphicsCaps().hasTwoSidedStencil)
    {
        for (const auto& [face, test] :
             {std::pair{GLenum(GL_FRONT), &stencil->front}, {GL_BACK, &stencil->back}})
        {
            gl.glStencilFuncSeparate(face, test->function, stencilRef, desc.readMask);
            gl.glStencilOpSeparate(face, test->failOp, test->zFailOp, test->passOp);
        }
    }
    else
    {
        gl.glStencilFunc(stencil->front.function, stencilRef, desc.readMask);
        gl.glStencilOp(stencil->front.failOp, stencil->front.zFailOp, stencil->front.passOp);
    }
    // This call sets the write mask of both faces, so it is needed once in either branch.
    gl.glStencilMask(desc.writeMask);
    // Stored only once sent. After a null state the pointer comparison fails for the next real
    // state, so an equal reference can't suppress it.
    cache.stencilRef = stencilRef;
}
