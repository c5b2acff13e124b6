/*
 * Turns render-state descriptors into shared state objects and engine codes into GL enums. Each
 * getter builds a clean key from the descriptor and looks it up in the map of its kind; only a
 * miss allocates an object and fills it. Depth and stencil objects get their GL enums at that
 * point, whereas blend and raster objects keep just the engine's values. The cache owns every
 * object it returns, so callers must not delete them or use them after it is destroyed.
 */
#include "Runtime/GfxDevice/opengles20/RenderStatesGLES20.h"

#include <GLES2/gl2ext.h>

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
// Compare code 0 is "no comparison", which passes everything.
constexpr GLenum kCompareFunctions[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// The position is the engine code, so entries cannot be reordered. Codes 3 and 4 stop at the ends
// of the stencil range, while 6 and 7 wrap around.
constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                         GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
// Codes 5 and 10 together give usual alpha blending: GL_SRC_ALPHA with GL_ONE_MINUS_SRC_ALPHA.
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
// Entries 3 and 4 must match kBlendOpMin and kBlendOpMax. Their enums come from an extension, so
// they need driver support.
constexpr GLenum kBlendOperations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN_EXT,
                                       GL_MAX_EXT};

template <size_t N> GLenum Translate(const GLenum (&table)[N], int32_t code)
{
    // The sign is tested before the cast, which would turn a negative code into a huge index. In
    // the nine-entry comparison table, 4 gives GL_LEQUAL, while -1 and 9 both fall back to
    // GL_ALWAYS.
    return code >= 0 && static_cast<size_t>(code) < N ? table[code] : table[0];
}

// A zeroed key, so padding bytes compare equal.
template <typename Desc> Desc ZeroedKey()
{
    Desc key;
    std::memset(static_cast<void*>(&key), 0, sizeof(key));
    return key;
}

// The order here is fail, depth fail, pass, unlike the descriptor's pass, fail, depth fail. All
// are int32_t, so a swapped argument would still compile.
void TranslateFace(int32_t function, int32_t fail, int32_t zFail, int32_t pass, StencilFaceGLES20& out)
{
    out.function = CompareFunctionGLES20(function);
    out.failOp = StencilOperationGLES20(fail);
    out.zFailOp = StencilOperationGLES20(zFail);
    out.passOp = StencilOperationGLES20(pass);
}

// Clearing the map afterwards leaves no entry pointing at a deleted object.
template <typename Map> void DeleteStates(Map& map)
{
    for (auto& entry : map)
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    map.clear();
}

// State appears only in the return type, so callers must name it. The fill function runs just once
// per distinct key, and later requests get the stored object unchanged.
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

GLenum CompareFunctionGLES20(int32_t function)
{
    return Translate(kCompareFunctions, function);
}

GLenum StencilOperationGLES20(int32_t operation)
{
    return Translate(kStencilOperations, operation);
}

GLenum BlendFactorGLES20(int32_t factor)
{
    return Translate(kBlendFactors, factor);
}

GLenum BlendOperationGLES20(int32_t operation)
{
    return Translate(kBlendOperations, operation);
}

RenderStateCacheGLES20::~RenderStateCacheGLES20()
{
    DeleteStates(m_Blend);
    DeleteStates(m_Depth);
    DeleteStates(m_Stencil);
    DeleteStates(m_Raster);
}

DeviceBlendState* RenderStateCacheGLES20::GetBlendState(const GfxBlendStateDesc& desc)
{
    // Every field that matters has to be copied into the key. One left out would stay zero, and
    // two descriptors differing only there would share an object.
    GfxBlendStateDesc key = ZeroedKey<GfxBlendStateDesc>();
    key.srcBlend = desc.srcBlend;
    key.dstBlend = desc.dstBlend;
    key.srcBlendAlpha = desc.srcBlendAlpha;
    key.dstBlendAlpha = desc.dstBlendAlpha;
    key.blendOp = desc.blendOp;
    key.blendOpAlpha = desc.blendOpAlpha;
    key.renderTargetWriteMask = desc.renderTargetWriteMask;
    key.alphaTest = desc.alphaTest;
    key.alphaToMask = desc.alphaToMask;
    return FindOrInsert<DeviceBlendState>(m_Blend, key,
                                          [&](DeviceBlendState& state) { state.sourceState = key; });
}

DeviceDepthStateGLES20* RenderStateCacheGLES20::GetDepthState(const GfxDepthStateDesc& desc)
{
    GfxDepthStateDesc key = ZeroedKey<GfxDepthStateDesc>();
    key.depthWrite = desc.depthWrite;
    key.depthFunc = desc.depthFunc;
    return FindOrInsert<DeviceDepthStateGLES20>(m_Depth, key,
                                                [&](DeviceDepthStateGLES20& state)
                                                {
                                                    state.sourceState = key;
                                                    // Translating at creation means the comparison is
                                                    // looked up once per distinct state, not on each
                                                    // use.
                                                    state.depthFunc = CompareFunctionGLES20(key.depthFunc);
                                                });
}

DeviceStencilStateGLES20* RenderStateCacheGLES20::GetStencilState(const GfxStencilStateDesc& desc)
{
    // The masks and the enable flag are part of the key, so the same tests with another read mask
    // give a separate object.
    GfxStencilStateDesc key = ZeroedKey<GfxStencilStateDesc>();
    key.stencilEnable = desc.stencilEnable;
    key.readMask = desc.readMask;
    key.writeMask = desc.writeMask;
    key.stencilFuncFront = desc.stencilFuncFront;
    key.stencilPassOpFront = desc.stencilPassOpFront;
    key.stencilFailOpFront = desc.stencilFailOpFront;
    key.stencilZFailOpFront = desc.stencilZFailOpFront;
    key.stencilFuncBack = desc.stencilFuncBack;
    key.stencilPassOpBack = desc.stencilPassOpBack;
    key.stencilFailOpBack = desc.stencilFailOpBack;
    key.stencilZFailOpBack = desc.stencilZFailOpBack;
    return FindOrInsert<DeviceStencilStateGLES20>(
        m_Stencil, key,
        [&](DeviceStencilStateGLES20& state)
        {
            state.sourceState = key;
            // Front and back are translated separately, so two-sided stencil can use different
            // tests and operations on each face.
            TranslateFace(key.stencilFuncFront, key.stencilFailOpFront, key.stencilZFailOpFront,
                          key.stencilPassOpFront, state.front);
            TranslateFace(key.stencilFuncBack, key.stencilFailOpBack, key.stencilZFailOpBack,
                          key.stencilPassOpBack, state.back);
        });
}

DeviceRasterState* RenderStateCacheGLES20::GetRasterState(const GfxRasterStateDesc& desc)
{
    GfxRasterStateDesc key = ZeroedKey<GfxRasterStateDesc>();
    key.cullMode = desc.cullMode;
    key.depthBias = desc.depthBias;
    key.slopeScaledDepthBias = desc.slopeScaledDepthBias;
    // The object stores the key, not the caller's descriptor, so its padding bytes are zeroed as
    // well.
    return FindOrInsert<DeviceRasterState>(m_Raster, key,
                                           [&](DeviceRasterState& state) { state.sourceState = key; });
}
