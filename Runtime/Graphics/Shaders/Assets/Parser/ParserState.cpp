/*
 * Holds the one state stack of the running parse. Reset must supply a root before the first push,
 * as a push copies the top state and an empty stack falls back to the root; pushes and pops then
 * follow the blocks.
 */
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserState.h"

#include "Runtime/Graphics/Shaders/FastPropertyName.h"

namespace ShaderKit
{
namespace
{
// Main thread; holds states only during a parse.
ParserStateStack g_StateStack;

int32_t PropertyID(const char* name)
{
    FastPropertyName property;
    return property.Init(name);
}
} // namespace

void InitRootParserState(ParserState& state)
{
    state = ParserState();
    state.fogStart = FloatVal::Property(PropertyID("vexel_FogStart"));
    state.fogEnd = FloatVal::Property(PropertyID("vexel_FogEnd"));
    state.fogDensity = FloatVal::Property(PropertyID("vexel_FogDensity"));
    state.fogColor.name = PropertyID("vexel_FogColor");
}

void ParserStateStack::Reset(ParserState* root)
{
    Clear();
    m_Root = root;
}

void ParserStateStack::Clear()
{
    // Swapping with a temporary frees the capacity too, which `clear()` would keep.
    decltype(m_Pushed)().swap(m_Pushed);
    m_Root = nullptr;
}

ParserStateStack& GetParserStateStack()
{
    return g_StateStack;
}

void PushParserState()
{
    g_StateStack.m_Pushed.push_back(std::make_unique<ParserState>(g_StateStack.Top()));
}

void PopParserState()
{
    // With only the root left this does nothing, so a surplus pop is harmless.
    if (!g_StateStack.m_Pushed.empty())
        g_StateStack.m_Pushed.pop_back();
}
} // namespace ShaderKit
