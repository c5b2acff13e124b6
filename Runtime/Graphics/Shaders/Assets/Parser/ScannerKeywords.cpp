/*
 * Maps a word of shader text to what it means in each scanner state. The rules list a word once
 * per meaning; on the first lookup KeywordTable folds them into a hash table with one entry per
 * distinct word, holding an action for every state. FindKeyword hands back that array, and the
 * caller picks the action of its current state. Nothing changes after the build, so the returned
 * pointers stay valid until the program ends.
 */
#include "Runtime/Graphics/Shaders/Assets/Parser/ScannerKeywords.h"

#include <cassert>
#include <cstring>
#include <iterator>

#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderGrammar.h"

namespace ShaderKit
{
namespace
{
// One bit per state in 16 bits, so a state numbered 16 or above would be cut off to 0 and its
// rules would never apply.
constexpr uint16_t StateBit(ScannerState state)
{
    return static_cast<uint16_t>(1u << state);
}

// The states each group of keywords is known in.
constexpr uint16_t kGroupA = StateBit(kScanInitial) | StateBit(kScanTexGen) | StateBit(kScanBind) |
                             StateBit(kScanCompare) | StateBit(kScanColorMask);
// Shares kScanInitial with group A, so no word may stand in both groups.
constexpr uint16_t kGroupB = StateBit(kScanInitial) | StateBit(kScanTexture);
// Has no state in common with group A, which lets "Bind", "One" and "ConstantColor" mean something
// else here: "Bind" keeps the state instead of entering kScanBind.
constexpr uint16_t kGroupC = StateBit(kScanTexture);
// "Off" is fog mode 0 here and TOK_OFF in group A. "Color" and "Range" are listed again because
// group A is not known in this state.
constexpr uint16_t kGroupD = StateBit(kScanFog);
// No rule of this group names a next state, so no keyword leads out of kScanStencil. "Pass" and
// "Zero" are stencil words here, not the pass block and the blend factor.
constexpr uint16_t kGroupF = StateBit(kScanStencil);
// One generation mode is read, then the scanner is back in kScanTexture. Group A's words are known
// here as well.
constexpr uint16_t kGroupG = StateBit(kScanTexGen);
// One target word ends the state. "TexCoord" gives input 4 and "TexCoord0" input 5, so texture
// coordinate n is input 5 + n, and "ATTR" n is input 13 + n.
constexpr uint16_t kGroupH = StateBit(kScanBind);
// The words and values are those of group F's comparisons, but here they return to kScanInitial,
// while in a stencil block the state has to last for the commands that follow.
constexpr uint16_t kGroupI = StateBit(kScanCompare);
// Every state but kScanColorMaterial, which skips what is no colour-material mode.
constexpr uint16_t kDirectiveStates =
    static_cast<uint16_t>(((1u << kScannerStateCount) - 1) & ~StateBit(kScanColorMaterial));
// Real states count from 0, as they serve as shift counts and array indexes, so -1 cannot be
// mistaken for one.
constexpr int8_t kUnchanged = -1;

// One meaning of one word. The same text may have several rules as long as their state masks do
// not overlap; Add merges them into one entry.
struct KeywordRule
{
    const char* text;
    // A mask of StateBit values, not a single state.
    uint16_t states;
    // Must not be 0, which marks a state the word is unknown in. The directives put their own
    // codes here instead of grammar tokens.
    int16_t token;
    // Its meaning depends on the token: 2 is "Back" for culling, "DstColor" for blending and
    // "Less" for comparisons.
    int32_t value = 0;
    // The state to scan in after this word, or kUnchanged.
    int8_t nextState = kUnchanged;
    // Set for the combiner sources "Previous", "Texture", "Constant" and "Primary" only; the table
    // just passes it on.
    bool alphaVariant = false;
};

// clang-format off
const KeywordRule kRules[] = {
    // Group A.
    {"Properties", kGroupA, TOK_PROPERTIES},
    {"Range", kGroupA, TOK_RANGE},
    {"Bind", kGroupA, TOK_BIND, 0, kScanBind},
    {"BindChannels", kGroupA, TOK_BINDCHANNELS},
    {"Tags", kGroupA, TOK_TAGS},
    {"LOD", kGroupA, TOK_LOD_TOKEN},
    {"Shader", kGroupA, TOK_SHADER},
    {"SubShader", kGroupA, TOK_SUBSHADER},
    {"Category", kGroupA, TOK_CATEGORY},
    {"Fallback", kGroupA, TOK_FALLBACK},
    {"Dependency", kGroupA, TOK_DEPENDENCY},
    {"CustomEditor", kGroupA, TOK_CUSTOMEDITOR},
    {"On", kGroupA, TOK_ON},
    {"True", kGroupA, TOK_ON},
    {"Off", kGroupA, TOK_OFF},
    {"False", kGroupA, TOK_OFF},
    {"SeparateSpecular", kGroupA, TOK_SEPARATESPECULAR},
    {"Offset", kGroupA, TOK_OFFSET},
    {"Name", kGroupA, TOK_NAME},
    {"ZWrite", kGroupA, TOK_ZWRITE},
    {"ZTest", kGroupA, TOK_ZTEST, 0, kScanCompare},
    {"AlphaTest", kGroupA, TOK_ALPHATEST, 0, kScanCompare},
    {"Fog", kGroupA, TOK_FOG, 0, kScanFog},
    {"Stencil", kGroupA, TOK_STENCIL, 0, kScanStencil},
    {"ColorMask", kGroupA, TOK_COLORMASK, 0, kScanColorMask},
    {"AlphaToMask", kGroupA, TOK_ALPHATOMASK},
    {"Cull", kGroupA, TOK_CULL},
    {"Front", kGroupA, TOK_VAL_CULL, 1},
    {"Back", kGroupA, TOK_VAL_CULL, 2},
    {"Material", kGroupA, TOK_MATERIAL},
    {"Ambient", kGroupA, TOK_AMBIENT},
    {"Diffuse", kGroupA, TOK_DIFFUSE},
    {"Specular", kGroupA, TOK_SPECULAR},
    {"Emission", kGroupA, TOK_EMISSION},
    {"Shininess", kGroupA, TOK_SHININESS},
    {"Blend", kGroupA, TOK_BLEND, 0, kScanInitial},
    {"Zero", kGroupA, TOK_VAL_BLENDFACTOR, 0},
    {"One", kGroupA, TOK_VAL_BLENDFACTOR, 1},
    {"DstColor", kGroupA, TOK_VAL_BLENDFACTOR, 2},
    {"SrcColor", kGroupA, TOK_VAL_BLENDFACTOR, 3},
    {"OneMinusDstColor", kGroupA, TOK_VAL_BLENDFACTOR, 4},
    {"SrcAlpha", kGroupA, TOK_VAL_BLENDFACTOR, 5},
    {"OneMinusSrcColor", kGroupA, TOK_VAL_BLENDFACTOR, 6},
    {"DstAlpha", kGroupA, TOK_VAL_BLENDFACTOR, 7},
    {"OneMinusDstAlpha", kGroupA, TOK_VAL_BLENDFACTOR, 8},
    {"SrcAlphaSaturate", kGroupA, TOK_VAL_BLENDFACTOR, 9},
    {"OneMinusSrcAlpha", kGroupA, TOK_VAL_BLENDFACTOR, 10},
    // The constant factors stand for One and Zero.
    {"ConstantColor", kGroupA, TOK_VAL_BLENDFACTOR, 1},
    {"OneMinusConstantColor", kGroupA, TOK_VAL_BLENDFACTOR, 0},
    {"ConstantAlpha", kGroupA, TOK_VAL_BLENDFACTOR, 1},
    {"OneMinusConstantAlpha", kGroupA, TOK_VAL_BLENDFACTOR, 0},
    {"BlendOp", kGroupA, TOK_BLENDOP, 0, kScanInitial},
    {"Add", kGroupA, TOK_VAL_BLENDOP, 0},
    {"Sub", kGroupA, TOK_VAL_BLENDOP, 1},
    {"RevSub", kGroupA, TOK_VAL_BLENDOP, 2},
    {"Min", kGroupA, TOK_VAL_BLENDOP, 3},
    {"Max", kGroupA, TOK_VAL_BLENDOP, 4},
    {"LogicalClear", kGroupA, TOK_VAL_BLENDOP, 5},
    {"LogicalSet", kGroupA, TOK_VAL_BLENDOP, 6},
    {"LogicalCopy", kGroupA, TOK_VAL_BLENDOP, 7},
    {"LogicalCopyInverted", kGroupA, TOK_VAL_BLENDOP, 8},
    {"LogicalNoop", kGroupA, TOK_VAL_BLENDOP, 9},
    {"LogicalInvert", kGroupA, TOK_VAL_BLENDOP, 10},
    {"LogicalAnd", kGroupA, TOK_VAL_BLENDOP, 11},
    {"LogicalNand", kGroupA, TOK_VAL_BLENDOP, 12},
    {"LogicalOr", kGroupA, TOK_VAL_BLENDOP, 13},
    {"LogicalNor", kGroupA, TOK_VAL_BLENDOP, 14},
    {"LogicalXor", kGroupA, TOK_VAL_BLENDOP, 15},
    {"LogicalEquiv", kGroupA, TOK_VAL_BLENDOP, 16},
    {"LogicalAndReverse", kGroupA, TOK_VAL_BLENDOP, 17},
    {"LogicalAndInverted", kGroupA, TOK_VAL_BLENDOP, 18},
    {"LogicalOrReverse", kGroupA, TOK_VAL_BLENDOP, 19},
    {"LogicalOrInverted", kGroupA, TOK_VAL_BLENDOP, 20},
    {"ColorMaterial", kGroupA, TOK_COLORMATERIAL, 0, kScanColorMaterial},
    // In kScanBind "Color" names a binding target.
    {"Color", kGroupA & ~StateBit(kScanBind), TOK_COLOR},
    {"Lighting", kGroupA, TOK_LIGHTING},
    {"Pass", kGroupA, TOK_PASS, 0, kScanInitial},
    {"GrabPass", kGroupA, TOK_GRABPASS, 0, kScanInitial},
    {"UsePass", kGroupA, TOK_USEPASS, 0, kScanInitial},
    {"Program", kGroupA, TOK_PROGRAM, 0, kScanInitial},
    {"SubProgram", kGroupA, TOK_SUBPROGRAM, 0, kScanInitial},
    {"GpuProgramID", kGroupA, TOK_GPUPROGRAMID},

    // Group B.
    {"SetTexture", kGroupB, TOK_SETTEXTURE, 0, kScanTexture},
    {"2D", kGroupB, TOK_VAL_TEXDIM, 2, kScanTexture},
    {"3D", kGroupB, TOK_VAL_TEXDIM, 3, kScanTexture},
    {"Cube", kGroupB, TOK_VAL_TEXDIM, 4, kScanTexture},
    {"Rect", kGroupB, TOK_VAL_TEXDIM, 2, kScanTexture},
    {"Any", kGroupB, TOK_VAL_TEXDIM, 5, kScanTexture},
    {"Float", kGroupB, TOK_FLOAT},
    {"Int", kGroupB, TOK_FLOAT},
    {"Vector", kGroupB, TOK_VECTOR},
    {"Matrix", kGroupB, TOK_MATRIX},
    {"Keywords", kGroupB, TOK_KEYWORDS},
    {"ConstBuffer", kGroupB, TOK_CONSTBUFFER},
    {"BindCB", kGroupB, TOK_BINDCB},
    {"SetBuffer", kGroupB, TOK_SETBUFFER},
    {"VectorInt", kGroupB, TOK_VECTORINT},
    {"ScalarInt", kGroupB, TOK_SCALARINT},
    {"VectorBool", kGroupB, TOK_VECTORBOOL},
    {"ScalarBool", kGroupB, TOK_SCALARBOOL},

    // Group C ("}" is the scanner's).
    {"Bind", kGroupC, TOK_BIND},
    {"ConstantColor", kGroupC, TOK_CONSTANTCOLOR},
    {"Combine", kGroupC, TOK_COMBINE},
    {"Previous", kGroupC, TOK_VAL_COMBSRC, 0, kUnchanged, true},
    {"Texture", kGroupC, TOK_VAL_COMBSRC, 1, kUnchanged, true},
    {"Constant", kGroupC, TOK_VAL_COMBSRC, 2, kUnchanged, true},
    {"Primary", kGroupC, TOK_VAL_COMBSRC, 3, kUnchanged, true},
    {"One", kGroupC, TOK_ONE},
    {"Quad", kGroupC, TOK_QUAD},
    {"Double", kGroupC, TOK_DOUBLE},
    {"Lerp", kGroupC, TOK_LERP},
    {"Dot3", kGroupC, TOK_DOT3},
    {"Dot3rgba", kGroupC, TOK_DOT3RGBA},
    {"LightmapMode", kGroupC, TOK_LIGHTMAPMODE},
    {"TexGen", kGroupC, TOK_TEXGEN, 0, kScanTexGen},

    // Group D.
    {"Color", kGroupD, TOK_COLOR},
    {"Mode", kGroupD, TOK_MODE},
    {"Density", kGroupD, TOK_DENSITY},
    {"Range", kGroupD, TOK_RANGE},
    {"Off", kGroupD, TOK_VAL_FOGMODE, 0},
    {"Linear", kGroupD, TOK_VAL_FOGMODE, 1},
    {"Exp", kGroupD, TOK_VAL_FOGMODE, 2},
    {"Exp2", kGroupD, TOK_VAL_FOGMODE, 3},
    {"Global", kGroupD, TOK_VAL_FOGMODE, -1},

    // Group F.
    {"Ref", kGroupF, TOK_REF},
    {"ReadMask", kGroupF, TOK_READMASK},
    {"WriteMask", kGroupF, TOK_WRITEMASK},
    {"Comp", kGroupF, TOK_COMP},
    {"CompFront", kGroupF, TOK_COMPFRONT},
    {"CompBack", kGroupF, TOK_COMPBACK},
    {"Pass", kGroupF, TOK_STENCILPASS},
    {"Fail", kGroupF, TOK_STENCILFAIL},
    {"ZFail", kGroupF, TOK_STENCILZFAIL},
    {"PassFront", kGroupF, TOK_PASSFRONT},
    {"FailFront", kGroupF, TOK_FAILFRONT},
    {"ZFailFront", kGroupF, TOK_ZFAILFRONT},
    {"PassBack", kGroupF, TOK_PASSBACK},
    {"FailBack", kGroupF, TOK_FAILBACK},
    {"ZFailBack", kGroupF, TOK_ZFAILBACK},
    {"Keep", kGroupF, TOK_VAL_STENCILOP, 0},
    {"Zero", kGroupF, TOK_VAL_STENCILOP, 1},
    {"Replace", kGroupF, TOK_VAL_STENCILOP, 2},
    {"IncrSat", kGroupF, TOK_VAL_STENCILOP, 3},
    {"DecrSat", kGroupF, TOK_VAL_STENCILOP, 4},
    {"Invert", kGroupF, TOK_VAL_STENCILOP, 5},
    {"IncrWrap", kGroupF, TOK_VAL_STENCILOP, 6},
    {"DecrWrap", kGroupF, TOK_VAL_STENCILOP, 7},

    // Groups F and I: the comparisons; after "ZTest" and "AlphaTest" they end kScanCompare.
    {"Never", kGroupF, TOK_VAL_CMPFUNC, 1},
    {"Less", kGroupF, TOK_VAL_CMPFUNC, 2},
    {"Equal", kGroupF, TOK_VAL_CMPFUNC, 3},
    {"LEqual", kGroupF, TOK_VAL_CMPFUNC, 4},
    {"Greater", kGroupF, TOK_VAL_CMPFUNC, 5},
    {"NotEqual", kGroupF, TOK_VAL_CMPFUNC, 6},
    {"GEqual", kGroupF, TOK_VAL_CMPFUNC, 7},
    {"Always", kGroupF, TOK_VAL_CMPFUNC, 8},
    {"Never", kGroupI, TOK_VAL_CMPFUNC, 1, kScanInitial},
    {"Less", kGroupI, TOK_VAL_CMPFUNC, 2, kScanInitial},
    {"Equal", kGroupI, TOK_VAL_CMPFUNC, 3, kScanInitial},
    {"LEqual", kGroupI, TOK_VAL_CMPFUNC, 4, kScanInitial},
    {"Greater", kGroupI, TOK_VAL_CMPFUNC, 5, kScanInitial},
    {"NotEqual", kGroupI, TOK_VAL_CMPFUNC, 6, kScanInitial},
    {"GEqual", kGroupI, TOK_VAL_CMPFUNC, 7, kScanInitial},
    {"Always", kGroupI, TOK_VAL_CMPFUNC, 8, kScanInitial},

    // Group G.
    {"SphereMap", kGroupG, TOK_VAL_TEXGEN, 1, kScanTexture},
    {"ObjectLinear", kGroupG, TOK_VAL_TEXGEN, 2, kScanTexture},
    {"EyeLinear", kGroupG, TOK_VAL_TEXGEN, 3, kScanTexture},
    {"CubeReflect", kGroupG, TOK_VAL_TEXGEN, 4, kScanTexture},
    {"CubeNormal", kGroupG, TOK_VAL_TEXGEN, 5, kScanTexture},

    // Group H.
    {"Vertex", kGroupH, TOK_VAL_BINDTARGET, 1, kScanInitial},
    {"Color", kGroupH, TOK_VAL_BINDTARGET, 2, kScanInitial},
    {"Color0", kGroupH, TOK_VAL_BINDTARGET, 2, kScanInitial},
    {"Normal", kGroupH, TOK_VAL_BINDTARGET, 3, kScanInitial},
    {"TexCoord", kGroupH, TOK_VAL_BINDTARGET, 4, kScanInitial},
    {"TexCoord0", kGroupH, TOK_VAL_BINDTARGET, 5, kScanInitial},
    {"TexCoord1", kGroupH, TOK_VAL_BINDTARGET, 6, kScanInitial},
    {"TexCoord2", kGroupH, TOK_VAL_BINDTARGET, 7, kScanInitial},
    {"TexCoord3", kGroupH, TOK_VAL_BINDTARGET, 8, kScanInitial},
    {"TexCoord4", kGroupH, TOK_VAL_BINDTARGET, 9, kScanInitial},
    {"TexCoord5", kGroupH, TOK_VAL_BINDTARGET, 10, kScanInitial},
    {"TexCoord6", kGroupH, TOK_VAL_BINDTARGET, 11, kScanInitial},
    {"TexCoord7", kGroupH, TOK_VAL_BINDTARGET, 12, kScanInitial},
    {"ATTR0", kGroupH, TOK_VAL_BINDTARGET, 13, kScanInitial},
    {"ATTR1", kGroupH, TOK_VAL_BINDTARGET, 14, kScanInitial},
    {"ATTR2", kGroupH, TOK_VAL_BINDTARGET, 15, kScanInitial},
    {"ATTR3", kGroupH, TOK_VAL_BINDTARGET, 16, kScanInitial},
    {"ATTR4", kGroupH, TOK_VAL_BINDTARGET, 17, kScanInitial},
    {"ATTR5", kGroupH, TOK_VAL_BINDTARGET, 18, kScanInitial},
    {"ATTR6", kGroupH, TOK_VAL_BINDTARGET, 19, kScanInitial},
    {"ATTR7", kGroupH, TOK_VAL_BINDTARGET, 20, kScanInitial},
    {"ATTR8", kGroupH, TOK_VAL_BINDTARGET, 21, kScanInitial},
    {"ATTR9", kGroupH, TOK_VAL_BINDTARGET, 22, kScanInitial},
    {"ATTR10", kGroupH, TOK_VAL_BINDTARGET, 23, kScanInitial},
    {"ATTR11", kGroupH, TOK_VAL_BINDTARGET, 24, kScanInitial},
    {"ATTR12", kGroupH, TOK_VAL_BINDTARGET, 25, kScanInitial},
    {"ATTR13", kGroupH, TOK_VAL_BINDTARGET, 26, kScanInitial},
    {"ATTR14", kGroupH, TOK_VAL_BINDTARGET, 27, kScanInitial},
    {"ATTR15", kGroupH, TOK_VAL_BINDTARGET, 28, kScanInitial},

    // The directives.
    {"#line", kDirectiveStates, kDirectiveLine},
    {"#warning", kDirectiveStates, kDirectiveWarning},
    {"#error", kDirectiveStates, kDirectiveError},
};
// clang-format on

constexpr size_t kMaxKeywordLength = 24;
// Must stay above the number of distinct words: a probe for an unknown word stops only at an empty
// slot and would circle forever in a full table. Fewer slots also mean longer probes.
constexpr uint32_t kSlotCount = 1024;

// All meanings of one word. "Color", for example, has three rules but one entry: TOK_COLOR in
// kScanInitial and kScanFog, and binding target 2 in kScanBind.
struct KeywordWord
{
    // Not zero-terminated; only the first `length` characters are set.
    char folded[kMaxKeywordLength];
    size_t length = 0;
    // Indexed by ScannerState; an action left with token 0 means the word is no keyword in that
    // state.
    KeywordAction actions[kScannerStateCount];
};

// Open addressing over the folded words; built once, then read only.
class KeywordTable
{
public:
    KeywordTable()
    {
        // Slots hold indexes into `m_Words`, where 0 is the first word, so empty has to be
        // negative.
        for (int16_t& slot : m_Slots)
            slot = -1;
        for (const KeywordRule& rule : kRules)
            Add(rule);
    }

    // Returns the word's whole action array, or null when no state knows the word. A result other
    // than null can still hold token 0 for the caller's state. `hash` must be built as Add builds
    // it, from kKeywordHashStart with each character in turn, or the probe starts at the wrong
    // slot.
    const KeywordAction* Find(const char* word, size_t length, uint32_t hash) const
    {
        // No stored word is longer, so long identifiers are turned away without a probe.
        if (length > kMaxKeywordLength)
            return nullptr;
        // Walks on from the home slot and wraps from 1023 to 0, the same path Add took when it
        // placed the word.
        for (uint32_t slot = hash % kSlotCount;; slot = (slot + 1) % kSlotCount)
        {
            const int16_t index = m_Slots[slot];
            // Words are never removed, so the first gap proves that the word is absent.
            if (index < 0)
                return nullptr;
            // Different words can share a slot or a run of slots, so the text decides, not the
            // hash.
            if (Matches(m_Words[index], word, length))
                return m_Words[index].actions;
        }
    }

private:
    // `entry` is folded already, so only `word` is folded here; Find and Add can both pass text as
    // written.
    static bool Matches(const KeywordWord& entry, const char* word, size_t length)
    {
        if (entry.length != length)
            return false;
        for (size_t i = 0; i < length; ++i)
        {
            // The cast to unsigned char keeps bytes above 127 from turning negative where `char`
            // is signed.
            if (entry.folded[i] !=
                static_cast<char>(FoldKeywordCharacter(static_cast<unsigned char>(word[i]))))
                return false;
        }
        return true;
    }

    // Finds or creates the entry for the rule's word, then writes the rule's action into each
    // state of its mask.
    void Add(const KeywordRule& rule)
    {
        const size_t length = std::strlen(rule.text);
        // Guards `folded` against overrun. A longer keyword needs a larger kMaxKeywordLength,
        // which Find's early exit uses too.
        assert(length <= kMaxKeywordLength);
        uint32_t hash = kKeywordHashStart;
        for (size_t i = 0; i < length; ++i)
            hash = HashKeywordCharacter(hash, static_cast<unsigned char>(rule.text[i]));
        KeywordWord* word = nullptr;
        uint32_t slot = hash % kSlotCount;
        // Stops at the word's existing entry or at the first free slot, so `slot` is where a new
        // word belongs when the loop finds none.
        for (; m_Slots[slot] >= 0; slot = (slot + 1) % kSlotCount)
        {
            if (Matches(m_Words[m_Slots[slot]], rule.text, length))
            {
                word = &m_Words[m_Slots[slot]];
                break;
            }
        }
        // First rule for this word: take the next entry and let the slot point to it. Later rules,
        // such as the second "Never", skip this and only add actions.
        if (word == nullptr)
        {
            m_Slots[slot] = static_cast<int16_t>(m_WordCount);
            word = &m_Words[m_WordCount++];
            // Stored folded, since Matches folds just the other side.
            for (size_t i = 0; i < length; ++i)
                word->folded[i] =
                    static_cast<char>(FoldKeywordCharacter(static_cast<unsigned char>(rule.text[i])));
            word->length = length;
        }
        for (int state = 0; state < kScannerStateCount; ++state)
        {
            if ((rule.states & (1u << state)) == 0)
                continue;
            // Two rules for one word must not claim the same state. That is why group A's "Color"
            // leaves out kScanBind, where group H defines it. With asserts compiled out, the later
            // rule would win.
            assert(word->actions[state].token == 0);
            word->actions[state] = KeywordAction{rule.token, rule.nextState, rule.alphaVariant, rule.value};
        }
    }

    int16_t m_Slots[kSlotCount];
    // One entry per rule is the upper bound, as rules for the same word share an entry, so
    // `m_WordCount` cannot pass the end.
    KeywordWord m_Words[std::size(kRules)];
    size_t m_WordCount = 0;
};
} // namespace

const KeywordAction* FindKeyword(const char* word, size_t length, uint32_t hash)
{
    // Built on the first call and kept, so later calls only pay for the probe; the language makes
    // this initialisation happen once even if threads race to it.
    static const KeywordTable table;
    return table.Find(word, length, hash);
}
} // namespace ShaderKit
