// The shader-description language on synthetic shader texts of our own.
// BM_Scan: every token of a 1 MB text, its texts given back as the grammar would (goal at
// least 200 MB/s), beside BM_Memchr, a memchr over the same bytes for a byte they lack.
// BM_ParseShader/large: a whole parse of a 200 KB shader of 50 passes and 400 sub-programs
// (goal at most 5 ms), beside BM_ScanShader/large, the scan of the same text alone.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserGlobals.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderGrammar.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderParser.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderScanner.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"

namespace
{
constexpr int kLargePasses = 50;
constexpr int kSubProgramsPerPass = 8;
constexpr size_t kScanTextSize = 1024 * 1024;

// A sub-program as compiled shaders write them: keywords, bindings, parameters and a GLSL
// text, some 500 bytes in all.
void AppendSubProgram(std::string& text, int pass, int variant)
{
    text += "      SubProgram \"gles \" {\n"
            "        Keywords { \"DIRECTIONAL\" \"LIGHTMAP_OFF\" \"VARIANT_" +
            std::to_string(variant) +
            "\" }\n"
            "        Bind \"vertex\" Vertex\n        Bind \"texcoord\" TexCoord0\n"
            "        Matrix 0 [glstate_matrix_mvp]\n        Vector 4 [_MainTex_ST]\n"
            "        SetTexture 0 [_MainTex] 2D 0\n"
            "        \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform highp mat4 "
            "glstate_matrix_mvp;\n"
            "varying highp vec2 uv;\nvoid main() {\n  uv = _glesVertex.xy;\n"
            "  gl_Position = glstate_matrix_mvp * _glesVertex; // pass " +
            std::to_string(pass) + "\n}\n#endif\"\n      }\n";
}

void AppendPass(std::string& text, int pass)
{
    text += "    Pass {\n      Name \"PASS" + std::to_string(pass) +
            "\"\n      Tags { \"LightMode\" = \"ForwardBase\" }\n"
            "      ZWrite On ZTest LEqual Cull Back Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB\n"
            "      Fog { Mode Off } Stencil { Ref [_Stencil] Comp Always Pass Replace }\n"
            "      Program \"vp\" {\n";
    for (int variant = 0; variant < kSubProgramsPerPass / 2; ++variant)
        AppendSubProgram(text, pass, variant);
    text += "      }\n      Program \"fp\" {\n";
    for (int variant = 0; variant < kSubProgramsPerPass / 2; ++variant)
        AppendSubProgram(text, pass, variant);
    text += "      }\n      SetTexture [_MainTex] { Combine texture * primary Double, texture }\n    }\n";
}

std::string MakeShader(int passes)
{
    std::string text =
        "Shader \"Benchmark/Large\" {\n  Properties {\n"
        "    _MainTex (\"Base\", 2D) = \"white\" { }\n    _Color (\"Tint\", Color) = (1, 1, 1, 1)\n"
        "    _Cutoff (\"Cutoff\", Range (0, 1)) = 0.5\n  }\n  SubShader {\n"
        "    Tags { \"Queue\" = \"Transparent\" \"RenderType\" = \"Transparent\" } LOD 200\n";
    for (int pass = 0; pass < passes; ++pass)
        AppendPass(text, pass);
    text += "  }\n  Fallback \"Diffuse\"\n}\n";
    return text;
}

const std::string& LargeShader()
{
    static const std::string text = MakeShader(kLargePasses);
    return text;
}

// Passes repeated up to 1 MB (a token stream, not a parseable shader).
const std::string& ScanText()
{
    static const std::string text = []
    {
        std::string passes;
        for (int pass = 0; passes.size() < kScanTextSize; ++pass)
            AppendPass(passes, pass);
        passes.resize(kScanTextSize);
        return passes;
    }();
    return text;
}

// Scans the text once; the number of tokens.
size_t ScanAll(const std::string& text)
{
    ShaderKit::ScanString(text.data(), text.size());
    size_t tokens = 0;
    for (int code = ShaderKitLex(); code != 0; code = ShaderKitLex())
    {
        if (code == TOK_IDENTIFIER || code == TOK_STRING || code == TOK_BRACKETED)
            ShaderKit::ReleaseParserText(ShaderKitlval.text);
        ++tokens;
    }
    ShaderKit::DeleteScanBuffer();
    return tokens;
}

void RunScan(benchmark::State& state, const std::string& text)
{
    StackAllocator strings(0x8000, "ALLOC_TEMP_STRINGS");
    ParseErrors errors;
    ShaderKit::ParserGlobals& globals = ShaderKit::GetParserGlobals();
    globals.strings = &strings;
    globals.errors = &errors;
    size_t tokens = 0;
    for (auto _ : state)
        tokens = ScanAll(text);
    globals.strings = nullptr;
    globals.errors = nullptr;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["tokens"] = static_cast<double>(tokens);
}

void BM_Scan(benchmark::State& state)
{
    RunScan(state, ScanText());
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);

void BM_Memchr(benchmark::State& state)
{
    const std::string& text = ScanText();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(text.data(), '\x01', text.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Memchr)->Unit(benchmark::kMillisecond);

void BM_ScanShader(benchmark::State& state)
{
    RunScan(state, LargeShader());
}
BENCHMARK(BM_ScanShader)->Name("BM_ScanShader/large")->Unit(benchmark::kMillisecond);

void BM_ParseShader(benchmark::State& state)
{
    const std::string& text = LargeShader();
    size_t passes = 0;
    for (auto _ : state)
    {
        ParseErrors errors;
        ShaderKit::ParserShaderPtr shader = ShaderKit::ParseShaderText(text.data(), text.size(), 8, errors);
        if (shader == nullptr || errors.HasErrors())
        {
            state.SkipWithError("the benchmark shader did not parse");
            break;
        }
        passes = shader->subShaders[0]->passes.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_ParseShader)->Name("BM_ParseShader/large")->Unit(benchmark::kMillisecond);
} // namespace
