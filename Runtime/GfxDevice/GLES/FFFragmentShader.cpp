/*
 * Writes the GLSL ES fragment shader that stands in for fixed-function texturing, fog and alpha
 * test, from the settings in a program key. The generator emits the declarations first, then one
 * block per texture unit, in which the unit's packed combiner words are decoded and turned into an
 * assignment to color. Each block starts from the color the previous one left, so unit order
 * matters. The output line with fog and the alpha test close the shader. The same key and version
 * give the same text, as no other state is read.
 */
#include "Runtime/GfxDevice/GLES/FFShaderGenerator.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GLES/FFProgramKey.h"

namespace
{
// The three forms a combiner line takes.
enum CombinerForm
{
    kFormFull,
    kFormRGB,
    kFormAlpha,
};

// Both tables are indexed by CombinerForm, so their order must follow the enum.
const char* const kFormType[] = {"vec4", "vec3", "float"};
const char* const kFormSuffix[] = {"", ".rgb", ".a"};

// The fields of a texture-combiner word.
struct Combiner
{
    explicit Combiner(uint32_t word) : word(word) {}
    // Layout of the word: source and modifier B in bits 0-7, the operation in 8-15, source and
    // modifier A in 16-23, the scale in 24-31. For example 0x01010100 is scale 1, A = texture,
    // operation 1 and B = prev, which gives "color = (texture).rgba * (prev).rgba;".
    int SourceA() const { return static_cast<int>(word >> 16 & 3); }
    int ModifierA() const { return static_cast<int>(word >> 18 & 63); }
    int SourceB() const { return static_cast<int>(word & 3); }
    int ModifierB() const { return static_cast<int>(word >> 2 & 63); }
    // With bit 15 set, bits 8-14 no longer hold an operation but the third operand's source and
    // modifier and a two-bit operation.
    bool HasThreeOperands() const { return (word & 0x8000u) != 0; }
    int Operation() const { return static_cast<int>(word >> 8 & 255); }
    int SourceC() const { return static_cast<int>(word >> 8 & 3); }
    // Maps the two stored bits to the odd modifiers 1, 3, 5 and 7; 0 becomes 1 (alpha) and 1
    // becomes 3 (one minus alpha).
    int ModifierC() const { return static_cast<int>(word >> 11 & 3) * 2 + 1; }
    int ThreeOperandOperation() const { return static_cast<int>(word >> 13 & 3); }
    int Scale() const { return static_cast<int>(word >> 24 & 255); }

    uint32_t word;
};

enum CombinerOperation
{
    kCombineReplace = 0,
    kCombineModulate = 1,
    kCombineAdd = 2,
    kCombineAddSigned = 3,
    kCombineSubtract = 4,
    kCombineDot3 = 6,
    kCombineDot3RGBA = 7,
};

enum ThreeOperandOperation
{
    kCombineInterpolate = 0,
    kCombineMultiplyAdd = 1,
    kCombineRefused = 2,
    kCombineMultiplySubtract = 3,
};

core::string Operand(int source, int modifier, CombinerForm form, int unit)
{
    core::string out = "(";
    // Modifiers 2 and 3 invert the operand. The subtraction is done on the full vec4 inside the
    // parentheses, and the components are picked afterwards.
    if (modifier == 2 || modifier == 3)
        out += "vec4(1.0) - ";
    switch (source)
    {
    case 0:
        out += "prev";
        break;
    case 1:
        out += "texture";
        break;
    case 2:
        out += Format("_glesTextureEnvColor%d", unit);
        break;
    case 3:
        out += "v_color";
        break;
    default:
        LogPrintf("Error: Unsupported combiner source %d\n", source);
        out += "vec4(1.0)";
        break;
    }
    out += ")";
    if (modifier > 3)
        return out;
    // Odd modifiers replicate alpha, so source 1 with modifier 3 in the RGB form becomes
    // "(vec4(1.0) - texture).aaa".
    const bool alpha = modifier == 1 || modifier == 3;
    if (form == kFormAlpha)
        out += ".a";
    else if (form == kFormRGB)
        out += alpha ? ".aaa" : ".rgb";
    else
        out += alpha ? ".aaaa" : ".rgba";
    return out;
}

core::string Expression(const Combiner& combiner, CombinerForm form, int unit)
{
    const core::string a = Operand(combiner.SourceA(), combiner.ModifierA(), form, unit);
    const core::string b = Operand(combiner.SourceB(), combiner.ModifierB(), form, unit);
    if (combiner.HasThreeOperands())
    {
        // The third operand is a weight or factor and is built in the alpha form whatever the
        // line's form, so it scales all components of A alike.
        const core::string c = Operand(combiner.SourceC(), combiner.ModifierC(), kFormAlpha, unit);
        int operation = combiner.ThreeOperandOperation();
        if (operation == kCombineRefused)
        {
            ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
            operation = kCombineInterpolate;
        }
        if (operation == kCombineMultiplyAdd)
            return "(" + a + " * " + c + " + " + b + ")";
        if (operation == kCombineMultiplySubtract)
            return "(" + a + " * " + c + " - " + b + ")";
        // GLSL's mix(x, y, t) is x * (1 - t) + y * t, so B comes first: a weight of 1 gives A and
        // a weight of 0 gives B.
        return "mix(" + b + ", " + a + ", " + c + ")";
    }
    switch (combiner.Operation())
    {
    case kCombineReplace:
        return a;
    case kCombineModulate:
        return a + " * " + b;
    case kCombineAdd:
        return "(" + a + " + " + b + ")";
    case kCombineAddSigned:
        // The bias takes the line's own type, so that the RGB form subtracts a vec3 and the alpha
        // form a float.
        return "(" + a + " + " + b + " - " + kFormType[form] + "(0.5))";
    case kCombineSubtract:
        return "(" + a + " - " + b + ")";
    case kCombineDot3:
    case kCombineDot3RGBA:
    {
        // The dot product works on RGB whatever form was asked for, hence the operands are built
        // anew instead of using a and b.
        const core::string aRGB = Operand(combiner.SourceA(), combiner.ModifierA(), kFormRGB, unit);
        const core::string bRGB = Operand(combiner.SourceB(), combiner.ModifierB(), kFormRGB, unit);
        // Operation 6 keeps operand A's alpha in the fourth component; operation 7 falls through
        // to the return below and puts the dot product in all four.
        if (combiner.Operation() == kCombineDot3)
            return "vec4(vec3(4.0 * dot(" + aRGB + " - vec3(0.5), " + bRGB + " - vec3(0.5))), " +
                   Operand(combiner.SourceA(), combiner.ModifierA(), kFormAlpha, unit) + ")";
        return "vec4(4.0 * dot(" + aRGB + " - vec3(0.5), " + bRGB + " - vec3(0.5)))";
    }
    default:
        // An unknown operation still yields a valid expression of the right type, all ones, so the
        // shader compiles and the error is only logged.
        ErrorString(Format("Error: Unsupported combiner operation %d\n", combiner.Operation()));
        return core::string(kFormType[form]) + "(1.0)";
    }
}

bool IsDot3(const Combiner& combiner)
{
    // Bits 8-15 may be compared with an operation only in a two-operand word.
    return !combiner.HasThreeOperands() &&
           (combiner.Operation() == kCombineDot3 || combiner.Operation() == kCombineDot3RGBA);
}

void AppendCombinerLine(core::string& text, const Combiner& combiner, CombinerForm form, int unit)
{
    // A dot product writes all four components, so it is never split in two lines.
    if (IsDot3(combiner))
    {
        if (form == kFormAlpha)
            return;
        // Called for the RGB form, the line is widened to the full one, because the expression is
        // a vec4. A separate alpha line that follows then overwrites its alpha.
        form = kFormFull;
    }
    text += "        color";
    text += kFormSuffix[form];
    text += " = ";
    text += Expression(combiner, form, unit);
    // The scale covers the whole expression, which would be wrong for an unbracketed sum; that is
    // why sums and differences come back in parentheses. A scale of 2 appends " * float(2.0)".
    if (combiner.Scale() != 1)
        text += Format(" * float(%d.0)", combiner.Scale());
    text += ";\n";
}

// The operator that discards the fragments failing alpha function 2-7.
const char* DiscardOperator(int alphaFunc)
{
    // Each entry is the negation of the compare function: function 2 (less) discards on ">=",
    // function 7 (greater-or-equal) on "<". The index is alphaFunc - 2, so 0, 1 and 8 must not get
    // here.
    static const char* const kOperators[] = {">=", "!=", ">", "<=", "==", "<"};
    return kOperators[alphaFunc - 2];
}
} // namespace

void GenerateFFFragmentShader(core::string& text, const FFProgramKey& key, int version)
{
    text.clear();
    const bool modern = version > 299;
    const char* const inWord = modern ? "in " : "varying ";
    const char* const output = version >= 300 ? "_glesFragColor" : "gl_FragColor";
    const int alphaFunc = key.alphaFunc;
    // Functions 1 (never) to 7 test; 0, 8 (always) and codes past them do not.
    const bool alphaTest = alphaFunc >= 1 && alphaFunc < kAlphaFuncAlways;

    // GLSL ES wants the version directive ahead of everything else, so nothing may be appended
    // before it.
    if (modern)
        text += Format("#version %d es\n", version);
    text += Format("%slowp vec4 v_color;\n", inWord);
    if (alphaTest)
        text += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0)
        text += Format("%slowp vec4 _glesFogColorPreMul;\n%slowp vec4 _glesFogVar;\n", inWord, inWord);
    for (int i = 0; i < key.unitCount; ++i)
    {
        if (key.IsCube(i))
            text += Format("%shighp vec3 v_texCoord%d;\nuniform samplerCube u_sampler%d;\n", inWord, i, i);
        else if (key.texGen[i] == kTexGenObject)
            text +=
                Format("%shighp vec4 v_texGenObjCoord%d;\nuniform sampler2D u_sampler%d;\n", inWord, i, i);
        else
            text += Format("%smediump vec2 v_texCoord%d;\nuniform sampler2D u_sampler%d;\n", inWord, i, i);
        text += Format("uniform lowp vec4 _glesTextureEnvColor%d;\n", i);
    }
    if (modern)
        text += "out lowp vec4 _glesFragColor;\n";
    text += "\nvoid main()\n{\n    lowp vec4 color = v_color;\n";
    for (int i = 0; i < key.unitCount; ++i)
    {
        // Object texgen passes a four-component coordinate, divided by w per fragment. The result
        // takes the name v_texCoord, so the sampling line below is the same for every kind of
        // unit.
        if (!key.IsCube(i) && key.texGen[i] == kTexGenObject)
            text += Format("\thighp vec2 v_texCoord%d = v_texGenObjCoord%d.xy / v_texGenObjCoord%d.w;\n", i,
                           i, i);
    }
    for (int j = 0; j < key.unitCount; ++j)
    {
        // GLSL ES 3.00 replaced the sampler-specific functions with the overloaded texture.
        const char* const sample = version < 300 ? (key.IsCube(j) ? "textureCube" : "texture2D") : "texture";
        text += Format("    {\n        /* Combiner %d */\n", j);
        // The local variable hides the built-in function of the same name only after its own
        // initializer, and the braces around each unit end that hiding before the next one
        // samples.
        text += Format("        lowp vec4 texture = %s(u_sampler%d, v_texCoord%d);\n", sample, j, j);
        // prev is a copy taken before color is assigned, so when RGB and alpha are written in two
        // lines, the alpha line still reads the previous unit's result. Unit 0 has no predecessor
        // and starts from the vertex colour.
        text += Format("        lowp vec4 prev = %s;\n", j > 0 ? "color" : "v_color");
        const Combiner color(key.colorCombiners[j]);
        const Combiner alpha(key.alphaCombiners[j]);
        // Equal words need a single four-component line; different ones are written apart, RGB
        // first.
        if (color.word != alpha.word)
        {
            AppendCombinerLine(text, color, kFormRGB, j);
            AppendCombinerLine(text, alpha, kFormAlpha, j);
        }
        else
            AppendCombinerLine(text, color, kFormFull, j);
        text += "    }\n";
    }
    // Fog goes into the output only and leaves color unchanged, so the alpha test below compares
    // the alpha from before fog.
    text += Format("    %s%s", output,
                   key.fogMode > 0 ? " = color * _glesFogVar + _glesFogColorPreMul;\n" : " = color;\n");
    // Function 1 never passes, so the discard has no condition.
    if (alphaFunc == 1)
        text += "        discard;\n";
    else if (alphaTest)
    {
        text += Format("    if (color.a %s_glesAlphaTestReference)\n", DiscardOperator(alphaFunc));
        text += "        discard;\n";
    }
    text += "}\n";
}
