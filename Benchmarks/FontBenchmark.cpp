// Fonts beside bare peers, on DejaVu Sans embedded in a dynamic font of size 16, over the
// codes 'A' to 'z' and 50 Latin-1 letters at sizes 12, 16 and 32:
// - GetCharacterInfo of those codes in the four styles among 2,000 records, beside
//   std::lower_bound over a sorted array of the same keys copying the same fields out; goal
//   at most 1.3 times the peer;
// - DynamicFont::AddCharacter with the face already open, beside FreeType's own sequence on
//   a face of its own (transform, size, glyph index, load, render); goal at most 1.15 times
//   the peer;
// - BuildOSFontIndex over the DejaVu folder (the first fallback lookup of a run), beside a
//   loop that only opens and closes the same faces with FreeType; goal at most 1.2 times the
//   peer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Fonts/FreeType/DynamicFont.h"
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"
#include "Runtime/Graphics/Fonts/FreeType/OSFontIndex.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
constexpr int32_t kSizes[] = {12, 16, 32};
constexpr int kRecordCount = 2000;

std::vector<int32_t> BenchmarkCodes()
{
    std::vector<int32_t> codes;
    for (int32_t code = 'A'; code <= 'z'; ++code)
        codes.push_back(code);
    for (int32_t code = 0xC0; code < 0xC0 + 50; ++code)
        codes.push_back(code);
    return codes;
}

// The peer's record: the key and the fields GetCharacterInfo hands out.
struct PeerRecord
{
    uint32_t index;
    int32_t size;
    uint32_t style;
    Rectf uv;
    Rectf vert;
    bool flipped;
};

bool operator<(const PeerRecord& record, const std::tuple<uint32_t, int32_t, uint32_t>& key)
{
    return std::tie(record.index, record.size, record.style) < key;
}

// The scene runtime with the font classes and the dynamic font, made once for the program.
// The records are the codes at the three sizes in the four styles, and as many more codes
// at size 20 as make 2,000.
struct Environment
{
    Environment() : codes(BenchmarkCodes())
    {
        StartSceneRuntime(kFontTestRows);
        CreateBuiltinResourceTables();
        fontData = ReadDejaVuFile("DejaVuSans.ttf");
        font = LoadStoredFont(DynamicStoredFont(fontData, {"DejaVu Sans"}));
        int32_t filler = 0x100;
        for (int n = 0; n < kRecordCount; ++n)
        {
            const int perCode = 3 * 4;
            const bool listed = n < static_cast<int>(codes.size()) * perCode;
            const int32_t code = listed ? codes[n / perCode] : filler++;
            const int32_t size = listed ? kSizes[n % perCode / 4] : 20;
            const uint32_t style = listed ? static_cast<uint32_t>(n % 4) : 0;
            const float f = static_cast<float>(n);
            const Rectf uv{f / 4096.0f, 0.5f, 0.01f, -0.01f};
            const Rectf vert{1.0f, -2.0f, 8.0f + f / 1000.0f, -10.0f};
            font->AppendCharacterRect(uv, vert, 9.0f, code, (n & 1) != 0, size, static_cast<int32_t>(style));
            peer.push_back(PeerRecord{static_cast<uint32_t>(code), size, style, uv, vert, (n & 1) != 0});
        }
        std::sort(peer.begin(), peer.end(),
                  [](const PeerRecord& a, const PeerRecord& b)
                  { return std::tie(a.index, a.size, a.style) < std::tie(b.index, b.size, b.style); });
    }

    std::vector<int32_t> codes;
    Bytes fontData;
    Font* font = nullptr;
    std::vector<PeerRecord> peer;
};

Environment& GetEnvironment()
{
    static Environment environment;
    return environment;
}

void BM_GetCharacterInfo(benchmark::State& state)
{
    Environment& environment = GetEnvironment();
    const Font& font = *environment.font;
    Rectf vert;
    Rectf uv;
    bool flipped = false;
    // Every query must find its record, or the figure would time misses.
    for (int32_t code : environment.codes)
        for (int32_t size : kSizes)
            for (int32_t style = 0; style < 4; ++style)
            {
                font.GetCharacterInfo(code, size, style, vert, uv, flipped);
                if (vert.width == 0.0f)
                {
                    state.SkipWithError("a record is missing");
                    return;
                }
            }
    int64_t queries = 0;
    for (auto _ : state)
    {
        for (int32_t code : environment.codes)
            for (int32_t size : kSizes)
                for (int32_t style = 0; style < 4; ++style)
                {
                    font.GetCharacterInfo(code, size, style, vert, uv, flipped);
                    benchmark::DoNotOptimize(vert);
                    benchmark::DoNotOptimize(uv);
                    benchmark::DoNotOptimize(flipped);
                    ++queries;
                }
    }
    state.SetItemsProcessed(queries);
}
BENCHMARK(BM_GetCharacterInfo);

void BM_LowerBoundPeer(benchmark::State& state)
{
    Environment& environment = GetEnvironment();
    const std::vector<PeerRecord>& records = environment.peer;
    Rectf vert;
    Rectf uv;
    bool flipped = false;
    int64_t queries = 0;
    for (auto _ : state)
    {
        for (int32_t code : environment.codes)
            for (int32_t size : kSizes)
                for (uint32_t style = 0; style < 4; ++style)
                {
                    const auto key = std::make_tuple(static_cast<uint32_t>(code), size, style);
                    const auto found = std::lower_bound(records.begin(), records.end(), key);
                    if (found != records.end() && std::tie(found->index, found->size, found->style) == key)
                    {
                        vert = found->vert;
                        uv = found->uv;
                        flipped = found->flipped;
                    }
                    benchmark::DoNotOptimize(vert);
                    benchmark::DoNotOptimize(uv);
                    benchmark::DoNotOptimize(flipped);
                    ++queries;
                }
    }
    state.SetItemsProcessed(queries);
}
BENCHMARK(BM_LowerBoundPeer);

void BM_AddCharacter(benchmark::State& state)
{
    Environment& environment = GetEnvironment();
    Font& font = *environment.font;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t pitch = 0;
    Rectf rect;
    float advance = 0.0f;
    // Opens the face: the timed calls find it in the font's cache.
    if (DynamicFont::AddCharacter(font, width, height, pitch, rect, advance, 'A', 16, 0) == nullptr)
    {
        state.SkipWithError("the face renders nothing");
        return;
    }
    int64_t glyphs = 0;
    for (auto _ : state)
    {
        for (int32_t size : kSizes)
            for (int32_t code : environment.codes)
            {
                benchmark::DoNotOptimize(
                    DynamicFont::AddCharacter(font, width, height, pitch, rect, advance, code, size, 0));
                ++glyphs;
            }
    }
    state.SetItemsProcessed(glyphs);
}
BENCHMARK(BM_AddCharacter);

void BM_FreeTypePeer(benchmark::State& state)
{
    Environment& environment = GetEnvironment();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, environment.fontData.data(),
                           static_cast<FT_Long>(environment.fontData.size()), 0, &face) != 0)
    {
        state.SkipWithError("FreeType cannot open the face");
        return;
    }
    FT_Matrix identity{0x10000, 0, 0, 0x10000};
    int64_t glyphs = 0;
    for (auto _ : state)
    {
        for (int32_t size : kSizes)
            for (int32_t code : environment.codes)
            {
                FT_Set_Transform(face, &identity, nullptr);
                FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64), 72, 72);
                const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
                if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) == 0)
                    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
                benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
                ++glyphs;
            }
    }
    state.SetItemsProcessed(glyphs);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypePeer);

// Each pass builds the index anew: the folder is listed and every face of every file read.
void BM_BuildOSFontIndex(benchmark::State& state)
{
    GetEnvironment();
    int64_t entries = 0;
    for (auto _ : state)
    {
        FreeOSFontIndex();
        BuildOSFontIndex();
        entries = static_cast<int64_t>(GetFontEngineGlobals()->osFontIndex->size());
    }
    if (entries == 0)
        state.SkipWithError("the system font folder indexed nothing");
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_BuildOSFontIndex)->Unit(benchmark::kMillisecond);

// The same files, listed once outside the loop; each face opened by index and closed, the
// first telling how many the file holds.
void BM_FreeTypeOpenClosePeer(benchmark::State& state)
{
    GetEnvironment();
    FontFileList files;
    FindSystemFontFiles(files);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        state.SkipWithError("FreeType does not start");
        return;
    }
    for (auto _ : state)
    {
        for (const core::string& file : files)
        {
            FT_Long faces = 1;
            for (FT_Long index = 0; index < faces; ++index)
            {
                FT_Face face = nullptr;
                if (FT_New_Face(library, file.c_str(), index, &face) != 0)
                    continue;
                faces = face->num_faces;
                benchmark::DoNotOptimize(face->family_name);
                benchmark::DoNotOptimize(face->style_name);
                FT_Done_Face(face);
            }
        }
    }
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeOpenClosePeer)->Unit(benchmark::kMillisecond);
} // namespace
