// The text mesh generators beside bare peers, on a static font whose printable characters
// all have records:
// - BM_GeneratorLookup/{linear,hashed}/{50,500}: finding the last-made of 50 or 500 cached
//   generators, by a scan of the cache and through its hash index; goal: hashed at 500 at
//   most 1.5 times hashed at 50;
// - BM_TextLayout/{plain,rich}/{32,1024}: laying a text out, beside BM_AdvanceSumPeer, a
//   bare loop that only sums the cached advances of the same text; goal at most 4 times the
//   peer.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"

namespace
{
struct Environment
{
    Environment()
    {
        StartSceneRuntime(kFontTestRows);
        StoredFont stored;
        stored.fontSize = 16.0f;
        stored.lineSpacing = 18.0f;
        stored.ascent = 13.0f;
        for (uint32_t code = 32; code < 127; ++code)
        {
            StoredCharacter character;
            character.index = code;
            character.uv = Rectf{0.0f, 0.0f, 0.05f, 0.05f};
            character.vert = Rectf{0.5f, -1.0f, 7.0f, 12.0f};
            character.width = 8.0f + static_cast<float>(code % 3);
            stored.characters.push_back(character);
        }
        font = LoadStoredFont(stored);
    }
    Font* font = nullptr;
};

Environment& Env()
{
    static Environment* environment = new Environment();
    return *environment;
}

ColorRGBA32 White()
{
    ColorRGBA32 color;
    color.rgba = ~0u;
    return color;
}

TextMeshGenerator* Request(const UTF16String& text)
{
    return GetTextMeshGenerator(text, Env().font, 0, 0, 0.0f, 4.0f, 1.0f, true, false, White(), 0, 0);
}

void BM_GeneratorLookup(benchmark::State& state, bool hashed)
{
    const int count = static_cast<int>(state.range(0));
    ClearTextMeshGenerators();
    std::vector<UTF16String> texts;
    for (int i = 0; i < count; ++i)
        texts.emplace_back(("label number " + std::to_string(i)).c_str());
    for (const UTF16String& text : texts)
        Request(text);
    SetTextMeshGeneratorHashedLookup(hashed);
    const UTF16String& last = texts.back();
    for (auto _ : state)
        benchmark::DoNotOptimize(Request(last));
    SetTextMeshGeneratorHashedLookup(true);
    ClearTextMeshGenerators();
}
BENCHMARK_CAPTURE(BM_GeneratorLookup, linear, false)->Arg(50)->Arg(500);
BENCHMARK_CAPTURE(BM_GeneratorLookup, hashed, true)->Arg(50)->Arg(500);

std::vector<uint16_t> Text(int length, bool rich)
{
    const std::string words = "The quick brown fox jumps over the lazy dog. ";
    std::string text;
    while (static_cast<int>(text.size()) < length)
        text += rich && text.size() % 3 == 0 ? "<b>ab</b> <color=#ff0000>cd</color> " : words;
    text.resize(static_cast<size_t>(length));
    if (rich)
    {
        // Cut only where no tag is left open: drop a trailing partial run of tags.
        const size_t open = text.rfind("<b>");
        if (open != std::string::npos && text.find("</b>", open) == std::string::npos)
            text.resize(open);
        const size_t colour = text.rfind("<color");
        if (colour != std::string::npos && text.find("</color>", colour) == std::string::npos)
            text.resize(colour);
    }
    return std::vector<uint16_t>(text.begin(), text.end());
}

void BM_TextLayout(benchmark::State& state, bool rich)
{
    const std::vector<uint16_t> text = Text(static_cast<int>(state.range(0)), rich);
    TextLayout::Settings settings;
    settings.color = White();
    settings.richText = rich;
    settings.wrapWidth = 300.0f;
    for (auto _ : state)
    {
        TextLayout layout(text.data(), static_cast<int32_t>(text.size()), *Env().font, settings);
        benchmark::DoNotOptimize(layout.Run());
        benchmark::DoNotOptimize(layout.GetVertices().data());
    }
}
BENCHMARK_CAPTURE(BM_TextLayout, plain, false)->Arg(32)->Arg(1024);
BENCHMARK_CAPTURE(BM_TextLayout, rich, true)->Arg(32)->Arg(1024);

void BM_AdvanceSumPeer(benchmark::State& state)
{
    const std::vector<uint16_t> text = Text(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (uint16_t code : text)
            sum += Env().font->GetCharacterAdvance(code, 0, 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AdvanceSumPeer)->Arg(32)->Arg(1024);
} // namespace
