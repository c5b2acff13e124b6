#pragma once

// The parse tree of a shader text, what building a runtime shader reads: the shader's name,
// fallback and dependencies, its declared properties, and its sub-shaders with their passes
// (normal passes with their render state, texture stages and programs; use-passes; grab
// passes), all in text order. Plain data: the tree owns everything in it. Main thread.

#include <cstdint>
#include <memory>
#include <utility>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserProgram.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserState.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"

namespace ShaderKit
{
enum ParserPropertyKind : int32_t
{
    kParserPropertyColor = 0,
    kParserPropertyVector = 1,
    kParserPropertyFloat = 2,
    kParserPropertyRange = 3,
    kParserPropertyTexture = 4,
};

// Bits of ParserProperty::flags, from the attributes "HideInInspector" and "PerRendererData".
enum ParserPropertyFlags : uint32_t
{
    kParserPropertyHideInInspector = 1,
    kParserPropertyPerRendererData = 2,
};

// The options block of a texture property while it is parsed (a dimension written in it is
// overruled by the declared one).
struct ParserTexEnv
{
    core::string matrixName;
    // 0 none, 1 sphere map, 2 object linear, 3 eye linear, 4 cube reflect, 5 cube normal.
    int32_t texGenMode = 0;
};

struct ParserProperty
{
    // The two attributes that are flags become flags; the others are kept in order.
    ParserProperty(core::string_view name, core::string_view description, ParserPropertyKind kind,
                   const core::vector<core::string, kMemShader>& attributeTexts);

    core::string name;
    // The display text.
    core::string description;
    core::vector<core::string, kMemShader> attributes;
    ParserPropertyKind kind;
    uint32_t flags = 0;
    // Colour and vector: the components; float: (value, 0, 0, 0); range: (value, minimum,
    // maximum, 0); texture: zero.
    float defaultValue[4] = {};
    // Texture properties only; empty, 5 and 0 otherwise.
    core::string textureMatrixName;
    core::string defaultTextureName;
    int32_t textureDimension = 5;
    int32_t texGenMode = 0;
};

class ParserBasePass
{
public:
    explicit ParserBasePass(PassType kind) : m_Kind(kind) {}
    virtual ~ParserBasePass() = default;
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;

    PassType GetKind() const { return m_Kind; }

private:
    PassType m_Kind;
};

// A "Pass" block.
class ParserPass final : public ParserBasePass
{
public:
    explicit ParserPass(const ParserState& finalState) : ParserBasePass(kPassNormal), state(finalState) {}

    // The state the block ended with (name, values, channel bindings, tags, LOD).
    ParserState state;
    core::vector<TextureStage, kMemShader> textureStages;
    // By program kind (1 "vp", 2 "fp", 3 "gp", 4 "hp", 5 "dp"; 0 never); null for a kind the
    // pass has no program of.
    std::unique_ptr<ParserProgram> programs[kProgramKindCount];
};

// A "UsePass" statement.
class ParserUsePass final : public ParserBasePass
{
public:
    explicit ParserUsePass(core::string_view reference) : ParserBasePass(kPassUse), reference(reference) {}

    // As written: a shader name, "/", a pass name.
    core::string reference;
};

// A "GrabPass" block.
class ParserGrabPass final : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kPassGrab) {}

    // Upper-cased; empty when the block names none.
    core::string name;
    // The texture the grab writes; empty for the default one.
    core::string textureName;
    ShaderTagMap tags;
};

struct ParserSubShader
{
    core::vector<std::unique_ptr<ParserBasePass>, kMemShader> passes;
    ShaderTagMap tags;
    int32_t lod = 0;
};

struct ParserShader
{
    core::vector<ParserProperty, kMemShader> properties;
    core::vector<std::unique_ptr<ParserSubShader>, kMemShader> subShaders;
    core::string name;
    core::string customEditorName;
    core::string fallbackName;
    // (dependency name, shader name).
    core::vector<std::pair<core::string, core::string>, kMemShader> dependencies;
    // "Fallback Off".
    bool fallbackOff = false;
};

// The owner of a parse result: it was made with the labelled allocator and goes back to it.
struct ParserShaderDeleter
{
    void operator()(ParserShader* shader) const;
};
using ParserShaderPtr = std::unique_ptr<ParserShader, ParserShaderDeleter>;
} // namespace ShaderKit
