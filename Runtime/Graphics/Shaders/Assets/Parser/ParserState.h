#pragma once

// The render state while a shader text is parsed: every "Category", "SubShader", "Pass" and
// "Fog", "Material" and "Stencil" block starts from a copy of the state around it, so state
// commands reach what follows them inside the block and nothing outside it; a pass keeps a
// copy of the state its block ends with. Values are constants or property references, as at
// run time. Main thread.

#include <cstdint>
#include <memory>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserChannels.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"

namespace ShaderKit
{
// A default-made state holds the root values but for the fog values, which refer to the
// scene's fog properties only in the root (InitRootParserState).
struct ParserState
{
    // Upper-cased.
    core::string name;
    // Comparison codes: 0 disabled, 1 Never, 2 Less, 3 Equal, 4 LEqual, 5 Greater,
    // 6 NotEqual, 7 GEqual, 8 Always.
    FloatVal depthTest{4.0f};
    FloatVal depthWrite{1.0f};
    FloatVal alphaTest;
    FloatVal alphaTestReference;
    FloatVal shininess;
    // 0 off, 1 front, 2 back.
    FloatVal cull{2.0f};
    FloatVal depthBiasFactor;
    FloatVal depthBiasUnits;
    bool lighting = false;
    FloatVal alphaToMask;
    FloatVal srcBlend{1.0f};
    FloatVal dstBlend{0.0f};
    FloatVal srcBlendAlpha{1.0f};
    FloatVal dstBlendAlpha{0.0f};
    FloatVal blendOp;
    FloatVal blendOpAlpha;
    // Bits A 1, B 2, G 4, R 8.
    FloatVal colorMask{15.0f};
    VectorVal constantColor = VectorVal::Constant(0, 0, 0, 1);
    VectorVal diffuse = VectorVal::Constant(0, 0, 0, 1);
    VectorVal ambient = VectorVal::Constant(0, 0, 0, 1);
    VectorVal specular = VectorVal::Constant(0, 0, 0, 1);
    VectorVal emission = VectorVal::Constant(0, 0, 0, 1);
    bool separateSpecular = false;
    // Both faces' operations, then the front faces', the back faces', the masks.
    StencilValues stencil;
    FloatVal stencilReference;
    FloatVal fogStart;
    FloatVal fogEnd;
    FloatVal fogDensity;
    VectorVal fogColor;
    // kFogModeFromScene, or 0 off, 1 linear, 2 exponential, 3 exponential squared.
    int32_t fogMode = kFogModeFromScene;
    // "GpuProgramID"; -1 for none.
    int32_t programIndex = -1;
    // 0 none, 1 emission, 2 ambient and diffuse.
    int32_t colorMaterial = 0;
    ParserChannels channels;
    ShaderTagMap tags;
    int32_t lod = 0;
};

// Gives `state` the root values: the defaults, and fog values that read the scene's fog
// properties ("vexel_FogStart", "vexel_FogEnd", "vexel_FogDensity", "vexel_FogColor").
void InitRootParserState(ParserState& state);

// The states of the blocks being parsed, innermost on top. The root at the bottom belongs
// to whoever set it; every state pushed belongs to the stack.
class ParserStateStack
{
public:
    // Empties the stack and makes `root` its bottom.
    void Reset(ParserState* root);
    // Destroys every pushed state and lets go of the root, releasing the storage.
    void Clear();
    ParserState& Top() const { return m_Pushed.empty() ? *m_Root : *m_Pushed.back(); }
    // The root counts.
    size_t GetDepth() const { return m_Root == nullptr ? 0 : 1 + m_Pushed.size(); }

private:
    friend void PushParserState();
    friend void PopParserState();

    ParserState* m_Root = nullptr;
    core::vector<std::unique_ptr<ParserState>, kMemShader> m_Pushed;
};

// The stack of the parse in progress.
ParserStateStack& GetParserStateStack();
// Pushes a copy of the top state.
void PushParserState();
// Destroys the top state; the root is never popped.
void PopParserState();
} // namespace ShaderKit
