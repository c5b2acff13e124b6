// The shader-description language on synthetic shader texts of our own.
// BM_Scan: every token of a 1 MB text, its texts given back as the grammar would (goal at
// least 200 MB/s), beside BM_Memchr, a memchr over the same bytes for a byte they lack.
// BM_ParseShader/large: a whole parse of a 200 KB shader of 50 passes and 400 sub-programs
// (goal at most 5 ms), beside BM_ScanShader/large, the scan of the same text alone.
// BM_LoadShaders: parse and build into runtime shaders, on the null device, of 20 fixture
// shaders of 2 passes and 16 sub-programs each (goal at most 10 ms), beside
// BM_ParseShader/fixtures, the parse of the same texts alone, so that the building share shows.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserGlobals.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderGrammar.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderParser.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderScanner.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderBuilder.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"

namespace
{
constexpr int kLargePasses = 50;
// Split evenly between the vertex and fragment programs of a pass, four each, so it has to be
// even. It gives 50 * 8 = 400 sub-programs in the large shader and 2 * 8 = 16 in a fixture.
constexpr int kSubProgramsPerPass = 8;
constexpr size_t kScanTextSize = 1024 * 1024;
constexpr int kFixtureShaders = 20;
constexpr int kFixturePasses = 2;

// A sub-program as compiled shaders write them: keywords, bindings, parameters and a GLSL
// text, some 500 bytes in all.
void AppendSubProgram(std::string& text, int pass, int variant)
{
    // The variant number goes into a keyword and the pass number into the GLSL text, so
    // sub-programs of different passes or variants don't share one text.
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

// Appends one complete pass with balanced braces, so the caller can put any number of them in a
// row. MakeShader wraps them in a shader, while ScanText uses them bare.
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
    // Runs over the same variant numbers as the loop above, so within a pass the fragment
    // program's sub-programs repeat the vertex program's texts exactly.
    for (int variant = 0; variant < kSubProgramsPerPass / 2; ++variant)
        AppendSubProgram(text, pass, variant);
    text += "      }\n      SetTexture [_MainTex] { Combine texture * primary Double, texture }\n    }\n";
}

// Makes a shader with a single sub-shader, which is why the benchmarks look only at sub-shader 0.
// Both name and fallback are inserted as they stand: fallback must be a whole statement, and name
// must hold no double quote.
std::string MakeShader(const std::string& name, int passes, const char* fallback)
{
    std::string text =
        "Shader \"" + name +
        "\" {\n  Properties {\n"
        "    _MainTex (\"Base\", 2D) = \"white\" { }\n    _Color (\"Tint\", Color) = (1, 1, 1, 1)\n"
        "    _Cutoff (\"Cutoff\", Range (0, 1)) = 0.5\n  }\n  SubShader {\n"
        "    Tags { \"Queue\" = \"Transparent\" \"RenderType\" = \"Transparent\" } LOD 200\n";
    for (int pass = 0; pass < passes; ++pass)
        AppendPass(text, pass);
    text += std::string("  }\n  ") + fallback + "\n}\n";
    return text;
}

const std::string& LargeShader()
{
    // Made on first use and shared by the scan and the parse benchmark, so that both work on the
    // same bytes. The text is scanned and parsed but not built into a runtime shader, so it can
    // name a fallback.
    static const std::string text = MakeShader("Benchmark/Large", kLargePasses, "Fallback \"Diffuse\"");
    return text;
}

// Shaders of a game's usual size. Without a fallback: no shader is looked up by name.
const std::vector<std::string>& FixtureShaders()
{
    static const std::vector<std::string> texts = []
    {
        // The index in the name keeps the shaders distinct, from Benchmark/Fixture0 to
        // Benchmark/Fixture19.
        std::vector<std::string> made;
        for (int i = 0; i < kFixtureShaders; ++i)
            made.push_back(
                MakeShader("Benchmark/Fixture" + std::to_string(i), kFixturePasses, "Fallback Off"));
        return made;
    }();
    return texts;
}

// The bytes one iteration handles when it goes through all the texts, used for the reported rate.
size_t TotalSize(const std::vector<std::string>& texts)
{
    size_t bytes = 0;
    for (const std::string& text : texts)
        bytes += text.size();
    return bytes;
}

// Passes repeated up to 1 MB (a token stream, not a parseable shader).
const std::string& ScanText()
{
    static const std::string text = []
    {
        std::string passes;
        // Stops at the first pass that reaches the size, so the text is usually a little too long.
        // The resize below trims it to exactly 1 MB, and the cut may fall in the middle of a pass
        // or a token.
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
    // Hands the text to the scanner, from which ShaderKitLex then takes its tokens. The parser
    // globals must already have their string allocator and error list, as RunScan sets them, and
    // DeleteScanBuffer ends the scan.
    ShaderKit::ScanString(text.data(), text.size());
    size_t tokens = 0;
    // The scanner returns 0 at the end of the text, which ends the loop and is not counted as a
    // token.
    for (int code = ShaderKitLex(); code != 0; code = ShaderKitLex())
    {
        // These three kinds carry a text in ShaderKitlval. It is given back before the next token
        // is read, so the texts of a long scan don't pile up in the allocator.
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
    // The globals borrow these two locals for the length of the run, so a scan outside this
    // function can't count on them being set.
    globals.strings = &strings;
    globals.errors = &errors;
    size_t tokens = 0;
    // Overwritten in each round and not summed, so the counter shows the tokens of one pass over
    // the text however many iterations run.
    for (auto _ : state)
        tokens = ScanAll(text);
    // Both objects die when this function returns, so the globals must let go of them first or
    // they would be left with dangling pointers.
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
    // The generated text has no such byte, so memchr has to go through the whole megabyte and
    // returns null. That makes it a baseline for simply reading the bytes.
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
        // New in each iteration, so that HasErrors speaks for this parse alone.
        ParseErrors errors;
        ShaderKit::ParserShaderPtr shader = ShaderKit::ParseShaderText(text.data(), text.size(), 8, errors);
        // A shader that comes back with errors recorded counts as a failure too, since a partial
        // parse would give a time for less work.
        if (shader == nullptr || errors.HasErrors())
        {
            state.SkipWithError("the benchmark shader did not parse");
            // SkipWithError only marks the run as failed and doesn't leave the function, so the
            // loop has to be left by hand.
            break;
        }
        // The text has a single sub-shader, so this is the full pass count. It should show 50,
        // which confirms that the whole text was parsed.
        passes = shader->subShaders[0]->passes.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_ParseShader)->Name("BM_ParseShader/large")->Unit(benchmark::kMillisecond);

void BM_ParseFixtureShaders(benchmark::State& state)
{
    const std::vector<std::string>& texts = FixtureShaders();
    for (auto _ : state)
    {
        for (const std::string& text : texts)
        {
            ParseErrors errors;
            ShaderKit::ParserShaderPtr shader =
                ShaderKit::ParseShaderText(text.data(), text.size(), 8, errors);
            if (shader == nullptr || errors.HasErrors())
            {
                state.SkipWithError("a fixture shader did not parse");
                // Returns instead of breaking, because a break here would leave only the loop over
                // the texts and the timed loop would go on.
                return;
            }
        }
    }
    // One iteration parses all 20 texts, so the rate uses their total size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalSize(texts)));
    state.counters["shaders"] = kFixtureShaders;
}
// Shares the prefix of BM_ParseShader/large, so one name filter selects both parse benchmarks.
BENCHMARK(BM_ParseFixtureShaders)->Name("BM_ParseShader/fixtures")->Unit(benchmark::kMillisecond);

void BM_LoadShaders(benchmark::State& state)
{
    NullGfxDevice device;
    // The global device now points at a local of this function. Both ways out, the early return
    // and the normal end, must reset it before the device is destroyed.
    SetGfxDevice(&device);
    const std::vector<std::string>& texts = FixtureShaders();
    Shader::Dependencies dependencies(kMemShader);
    size_t passes = 0;
    for (auto _ : state)
    {
        // Reset in each iteration, so the counter gives the passes of one round over the fixtures:
        // 20 * 2 = 40 when every pass is usable.
        passes = 0;
        for (const std::string& text : texts)
        {
            ParseErrors errors;
            ShaderKit::ParserShaderPtr parsed;
            ShaderKit::RuntimeShader* shader =
                ShaderKit::ParseShader(text.data(), text.size(), dependencies, false, parsed, errors,
                                       kGfxRendererOpenGLES20, nullptr);
            if (shader == nullptr)
            {
                state.SkipWithError("a fixture shader did not build");
                SetGfxDevice(nullptr);
                return;
            }
            passes += shader->GetSubShader(0).GetUsablePassCount();
            // The shader is owned here and deleted with the label used for shaders, while the
            // device is still set. This happens inside the timed loop, so the figure covers
            // tearing down as well as building.
            VEXEL_DELETE(shader, kMemShader);
        }
    }
    SetGfxDevice(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalSize(texts)));
    state.counters["shaders"] = kFixtureShaders;
    state.counters["passes"] = static_cast<double>(passes);
}
BENCHMARK(BM_LoadShaders)->Unit(benchmark::kMillisecond);
} // namespace
