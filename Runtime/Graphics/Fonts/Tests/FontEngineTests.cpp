// The font engine on FreeType: its memory, a library that cannot be created, embedded font
// files opened into a font's faces, face selection over names, styles and fallback fonts,
// and fonts that outlive the engine.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Fonts/FreeType/DynamicFont.h"
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
using Strings = std::vector<std::string>;

// The font engine's blocks while a test counts them: size by block, and the labels asked for.
struct CountedMemory
{
    // The size is kept with each block because a free passes only the address.
    std::map<void*, size_t> live;
    std::set<MemoryLabel> labels;
    // A request of exactly this many bytes fails; other sizes go through to the real allocator.
    size_t refusedSize = 0;
    int refused = 0;
};
// The memory hooks are plain functions with no context argument, so they find their counters here.
// It is set only while a CountedFontEngine lives, and the hooks use it without a null check, so
// only one such object may exist at a time.
CountedMemory* g_Counted = nullptr;

void* CountedAllocate(size_t size, size_t align, MemoryLabel label, int options)
{
    g_Counted->labels.insert(label);
    // The refusal comes before the real allocator is called, so nothing has to be undone and no
    // live entry is left behind.
    if (size == g_Counted->refusedSize)
    {
        ++g_Counted->refused;
        return nullptr;
    }
    void* block = AllocateWithLabelOptions(size, align, label, options, __FILE__, __LINE__);
    g_Counted->live[block] = size;
    return block;
}

void* CountedReallocate(void* block, size_t size, size_t align, MemoryLabel label, int options)
{
    g_Counted->labels.insert(label);
    // The block may move, so its old address is dropped and the returned one entered with the new
    // size. If it stays in place, the same entry is simply written again.
    g_Counted->live.erase(block);
    void* moved = ReallocateWithLabel(block, size, align, label, options, __FILE__, __LINE__);
    g_Counted->live[moved] = size;
    return moved;
}

void CountedFree(void* block, MemoryLabel label)
{
    g_Counted->labels.insert(label);
    g_Counted->live.erase(block);
    FreeWithLabel(block, label);
}

// Counts the engine's blocks from a fresh start; the engine runs again afterwards.
class CountedFontEngine
{
public:
    explicit CountedFontEngine(size_t refusedSize = 0)
    {
        // The engine is stopped before the hooks change, so that no block obtained through the
        // former hooks is later freed through the counting ones. It is not started again here: the
        // test calls InitFontEngine itself, and what it allocates is counted from zero.
        CleanupFontEngine();
        m_Memory.refusedSize = refusedSize;
        g_Counted = &m_Memory;
        m_Override.Entries() = FontMemoryHooks{&CountedAllocate, &CountedReallocate, &CountedFree};
    }
    ~CountedFontEngine()
    {
        // The members still exist while this body runs, so the engine's last frees go through the
        // counting hooks and find their counters. Clearing g_Counted first would make those frees
        // dereference null.
        CleanupFontEngine();
        g_Counted = nullptr;
    }
    // g_Counted points into this object, so a copy would have counters that the hooks never reach.
    CountedFontEngine(const CountedFontEngine&) = delete;
    CountedFontEngine& operator=(const CountedFontEngine&) = delete;

    size_t LiveBytes() const
    {
        size_t total = 0;
        for (const auto& [block, size] : m_Memory.live)
            total += size;
        return total;
    }
    const CountedMemory& Memory() const { return m_Memory; }

private:
    CountedMemory m_Memory;
    ScopedHookOverride<FontMemoryHooks> m_Override;
};

// After the test: the engine as the environment left it.
class FontEngineTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // A CountedFontEngine is local to the test body, so it is already gone at this point and
        // has left the engine stopped. Later tests need it running.
        if (GetFontEngineGlobals() == nullptr)
            InitFontEngine();
    }
};

Strings Keys(Font& font)
{
    // Each face becomes "family:style", such as "DejaVu Sans:1" for bold, in the order of the
    // cache.
    Strings keys;
    for (const auto& [key, face] : font.GetFaceCache().GetFaces())
        keys.push_back(std::string(key.family.c_str()) + ":" + std::to_string(key.style));
    return keys;
}

FT_Face FaceOf(Font& font, const char* family, int32_t style)
{
    // Find gives a pointer to the cache's entry, or null when the key is missing; both cases are
    // reduced to a plain face handle.
    FT_Face const* entry = font.GetFaceCache().Find(FontFaceKey{family, style});
    return entry != nullptr ? *entry : nullptr;
}

TEST_F(FontEngineTest, TheEngineHoldsFontMemoryWhileItRunsAndNoneAfter)
{
    CountedFontEngine engine;
    InitFontEngine();
    EXPECT_NE(GetFontLibrary(), nullptr);
    EXPECT_GT(engine.LiveBytes(), 0u);
    // The set has one element, so no request came with another label.
    EXPECT_EQ(engine.Memory().labels, std::set<MemoryLabel>{kMemFont});
    const size_t running = engine.LiveBytes();

    // A font's faces are the engine's blocks too; a second load of the same file replaces
    // its faces and closes the ones it displaced.
    Font* font = LoadStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"Arial"}));
    const size_t loaded = engine.LiveBytes();
    EXPECT_GT(loaded, running);
    // The font already has its faces. Equal bytes afterwards show that the old ones were closed,
    // not kept beside the new ones.
    LoadFontFromMemory(*font);
    EXPECT_EQ(engine.LiveBytes(), loaded);
    DestroyFont(font);
    EXPECT_EQ(engine.LiveBytes(), running);

    // Stopped here and not left to the destructor, so that the count can be checked while the
    // counters exist.
    CleanupFontEngine();
    EXPECT_EQ(GetFontEngineGlobals(), nullptr);
    EXPECT_EQ(engine.LiveBytes(), 0u);
}

TEST_F(FontEngineTest, WithoutItsMemoryRecordTheLibraryIsNotMadeAndStartUpGoesOn)
{
    // Refusing the size of FreeType's memory record makes the first step of creating the library
    // fail.
    CountedFontEngine engine(sizeof(FT_MemoryRec_));
    LogCapture log;
    InitFontEngine();
    EXPECT_EQ(log.Texts(),
              (Strings{"FT_Init_FreeType: cannot allocate memory manager", "Could not initialize FreeType"}));
    // The globals exist even though the library is null, so a running engine does not imply a
    // usable library.
    EXPECT_NE(GetFontEngineGlobals(), nullptr);
    EXPECT_EQ(GetFontLibrary(), nullptr);
    FT_Library library = nullptr;
    FT_Memory memory = nullptr;
    // Called directly, the creation reports its failure as error 7. The size is still refused,
    // since the override lasts as long as the engine object.
    EXPECT_EQ(InitFreeTypeLibrary(library, memory, GetFontMemoryTemplate()), 7);

    log.Clear();
    Font* font = LoadStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"}));
    EXPECT_EQ(log.Texts(), Strings{"Failed to load font from memory"});
    uint32_t width = 7;
    uint32_t height = 7;
    int32_t pitch = 7;
    Rectf rect;
    float advance = 7.0f;
    // Without a library the font has no face to render from; the width below keeps its 7.
    EXPECT_EQ(DynamicFont::AddCharacter(*font, width, height, pitch, rect, advance, 'A', 0, 0), nullptr);
    EXPECT_EQ(width, 7u);
    DestroyFont(font);
    CleanupFontEngine();
    EXPECT_EQ(engine.LiveBytes(), 0u);
}

TEST_F(FontEngineTest, AnEmbeddedFileGivesItsFamilyFirstAndItsFaces)
{
    Font* font = LoadStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"Arial"}));
    // The family name read from the file goes in front of the stored names.
    EXPECT_EQ(font->GetFontNames(), (FontNameList{"DejaVu Sans", "Arial"}));
    EXPECT_EQ(Keys(*font), Strings{"DejaVu Sans:0"});
    // Loading again must not put the family in front a second time.
    LoadFontFromMemory(*font);
    EXPECT_EQ(font->GetFontNames(), (FontNameList{"DejaVu Sans", "Arial"}));
    DestroyFont(font);

    // A bold file also answers the regular style, through a face of its own.
    Font* bold = LoadStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans-Bold.ttf"), {"DejaVu Sans"}));
    // The stored name already equals the file's family, so it is listed once.
    EXPECT_EQ(bold->GetFontNames(), FontNameList{"DejaVu Sans"});
    EXPECT_EQ(Keys(*bold), (Strings{"DejaVu Sans:0", "DejaVu Sans:1"}));
    EXPECT_NE(FaceOf(*bold, "DejaVu Sans", 0), FaceOf(*bold, "DejaVu Sans", 1));
    DestroyFont(bold);

    Bytes truncated = ReadDejaVuFile("DejaVuSans.ttf");
    // Only the first 100 bytes remain, too few to open a face. The load logs once and leaves the
    // names as stored.
    truncated.resize(100);
    LogCapture log;
    Font* broken = LoadStoredFont(DynamicStoredFont(truncated, {"Arial"}));
    EXPECT_EQ(log.Texts(), Strings{"Failed to load font from memory"});
    EXPECT_TRUE(Keys(*broken).empty());
    EXPECT_EQ(broken->GetFontNames(), FontNameList{"Arial"});
    DestroyFont(broken);
}

TEST_F(FontEngineTest, ReadingAFontAgainClosesTheFacesOfItsOldFile)
{
    Font* font = LoadStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"}));
    const Bytes bold =
        EncodeStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans-Bold.ttf"), {"DejaVu Sans"}));
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    stored.assign(bold.begin(), bold.end());
    ReadObjectFromMemory(*font, stored, 0);
    // Reading closes the faces of the old file but opens none; the new file's faces appear only
    // with PostLoad.
    EXPECT_TRUE(Keys(*font).empty());
    font->PostLoad(1);
    EXPECT_EQ(Keys(*font), (Strings{"DejaVu Sans:0", "DejaVu Sans:1"}));
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t pitch = 0;
    Rectf rect;
    float advance = 0.0f;
    EXPECT_NE(DynamicFont::AddCharacter(*font, width, height, pitch, rect, advance, 'A', 0, 0), nullptr);
    DestroyFont(font);
}

TEST_F(FontEngineTest, FacesAreFoundByNameStyleAndFallbackFont)
{
    Font* bold = LoadStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans-Bold.ttf"), {"DejaVu Sans"}));
    // With no fallback fonts, an answer can come only from the cache that is passed in.
    const FontReferenceList none;
    // The name's " Bold" becomes the style: the bold key is found.
    EXPECT_EQ(FindFaceForCharacter(bold->GetFaceCache(), FontNameList{"DejaVu Sans Bold"}, none, 0, 'A'),
              FaceOf(*bold, "DejaVu Sans", 1));
    // Bold and italic (3) is missing: the family's style 0 answers.
    EXPECT_EQ(
        FindFaceForCharacter(bold->GetFaceCache(), FontNameList{"DejaVu Sans Bold Italic"}, none, 0, 'A'),
        FaceOf(*bold, "DejaVu Sans", 0));
    // Style 2 is missing: the family's style 0 answers.
    EXPECT_EQ(FindFaceForCharacter(bold->GetFaceCache(), FontNameList{"DejaVu Sans"}, none, 2, 'A'),
              FaceOf(*bold, "DejaVu Sans", 0));
    // An unknown family gives null, not some other face of the cache.
    EXPECT_EQ(FindFaceForCharacter(bold->GetFaceCache(), FontNameList{"Nope"}, none, 0, 'A'), nullptr);
    // A face without the character is passed over.
    EXPECT_EQ(FindFaceForCharacter(bold->GetFaceCache(), FontNameList{"DejaVu Sans"}, none, 0, 0x4E00),
              nullptr);

    // A font with only names finds the face in its fallback font's cache, opening nothing.
    CleanupFontEngine();
    // The restart gives fresh globals, so the null osFontIndex checked below belongs to this
    // lookup alone. The bold font lives through it and is destroyed at the end.
    InitFontEngine();
    Font* book = LoadStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"}));
    StoredFont namesOnly = DynamicStoredFont({}, {"DejaVu Sans"});
    namesOnly.fallbackFonts = {book->GetInstanceID()};
    Font* font = LoadStoredFont(namesOnly);
    EXPECT_EQ(
        FindFaceForCharacter(font->GetFaceCache(), font->GetFontNames(), font->GetFallbackFonts(), 0, 'A'),
        FaceOf(*book, "DejaVu Sans", 0));
    EXPECT_TRUE(Keys(*font).empty());
    // The fallback font's cache was enough, so no index of the system's fonts was built.
    EXPECT_EQ(GetFontEngineGlobals()->osFontIndex, nullptr);
    DestroyFont(font);
    DestroyFont(book);
    DestroyFont(bold);
}

FT_Matrix TransformOf(FT_Face face)
{
    FT_Matrix matrix{};
    FT_Vector delta{};
    // Reads back the transform the face currently holds, which is the one set by its last
    // rendering.
    FT_Get_Transform(face, &matrix, &delta);
    return matrix;
}

TEST_F(FontEngineTest, BoldAndItalicAreSynthesisedOnlyWhereTheFaceLacksThem)
{
    struct Case
    {
        const char* file;
        int32_t style;
        // 16.16 fixed point, where 0x10000 is 1. The horizontal scale xx is 0x14000, or 1.25, for
        // synthesised bold; the slant xy is 0x4000, or 0.25, for synthesised italic.
        FT_Fixed xx;
        FT_Fixed xy;
    };
    // Only the missing part of a style is added. The bold file asked for style 3 keeps scale 1 and
    // gets the slant, while the bold oblique file needs neither.
    const Case cases[] = {
        {"DejaVuSans.ttf", 0, 0x10000, 0},
        {"DejaVuSans.ttf", 1, 0x14000, 0},
        {"DejaVuSans.ttf", 2, 0x10000, 0x4000},
        {"DejaVuSans.ttf", 3, 0x14000, 0x4000},
        {"DejaVuSans-Bold.ttf", 1, 0x10000, 0},
        {"DejaVuSans-Bold.ttf", 3, 0x10000, 0x4000},
        {"DejaVuSans-BoldOblique.ttf", 3, 0x10000, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.style));
        Font* font = LoadStoredFont(DynamicStoredFont(ReadDejaVuFile(c.file), {"DejaVu Sans"}));
        FT_Face face = FindFaceForCharacter(font->GetFaceCache(), font->GetFontNames(),
                                            font->GetFallbackFonts(), c.style, 'A');
        ASSERT_NE(face, nullptr);
        uint32_t width = 0;
        uint32_t height = 0;
        int32_t pitch = 0;
        Rectf rect;
        float advance = 0.0f;
        EXPECT_NE(DynamicFont::AddCharacter(*font, width, height, pitch, rect, advance, 'A', 0, c.style),
                  nullptr);
        // Read after AddCharacter, because rendering is what sets the transform. The face was
        // looked up with the same names and style, so it is the one that was rendered.
        const FT_Matrix matrix = TransformOf(face);
        EXPECT_EQ(matrix.xx, c.xx);
        EXPECT_EQ(matrix.xy, c.xy);
        EXPECT_EQ(matrix.yx, 0);
        EXPECT_EQ(matrix.yy, 0x10000);
        DestroyFont(font);
    }
}

TEST_F(FontEngineTest, FontsDestroyedBeforeOrAfterTheEngineStopsCloseTheirFacesOnce)
{
    Font* before = LoadStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"}));
    Font* after = LoadStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans-Bold.ttf"), {"DejaVu Sans"}));
    DestroyFont(before);
    CleanupFontEngine();
    // Stopping the engine empties the caches of fonts that are still alive, so destroying this one
    // later finds no face left to close.
    EXPECT_TRUE(Keys(*after).empty());
    DestroyFont(after);
}
} // namespace
