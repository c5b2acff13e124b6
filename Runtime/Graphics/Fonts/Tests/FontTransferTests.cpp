// Font's stored form: the writer against the hand-built layout, the type tree, what the
// reader makes of sizes, dynamic fonts' records and kerning pairs, and the references the
// remapper is shown.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
using Strings = std::vector<std::string>;

// Every field away from its default, so that a field written out of place shows.
StoredFont FullStoredFont()
{
    StoredFont font;
    font.name = "Title";
    font.asciiStartOffset = 32;
    font.kerning = 1.25f;
    font.lineSpacing = 14.0f;
    font.characterSpacing = 2;
    font.characterPadding = 3;
    // Must differ from Font::kDynamicFont, or the reader would skip the character record below.
    font.convertCase = 1;
    font.defaultMaterial = 41;
    font.characters = {{65, {0.5f, 0.25f, 0.125f, -0.125f}, {1, -2, 8, -9}, 9.5f, true}};
    font.texture = 42;
    font.kerningPairs = {{65, 86, -1.5f}};
    font.pixelScale = 0.05f;
    font.fontData = {1, 2, 3, 4, 5};
    // A whole number, because the font keeps its size as an integer and a fraction would not be
    // written back.
    font.fontSize = 12.0f;
    font.ascent = 11.5f;
    font.defaultStyle = 2;
    font.fontNames = {"Ab"};
    // The references 41 to 44 all differ, so the remapper test can tell from an ID which field it
    // came from.
    font.fallbackFonts = {43, 44};
    font.renderingMode = 2;
    return font;
}

TEST(FontTransferTest, WritesTheStoredLayoutItReads)
{
    const Bytes stored = EncodeStoredFont(FullStoredFont());
    LogCapture log;
    Font* font = ReadStoredFont(stored);
    EXPECT_TRUE(log.Empty());
    // Equal bytes alone would not notice two fields of the same type swapped in both reader and
    // writer, so the getters below check that values landed in the right members.
    EXPECT_EQ(WriteStoredFont(*font), stored);
    EXPECT_STREQ(font->GetName(), "Title");
    EXPECT_EQ(font->GetFontSize(), 12);
    EXPECT_EQ(font->GetFontNames(), FontNameList{"Ab"});
    ASSERT_EQ(font->GetCharacterRects().size(), 1u);
    EXPECT_TRUE(font->GetCharacterRects()[0].flipped);
    EXPECT_EQ(font->GetFallbackFonts().size(), 2u);
    DestroyFont(font);
}

// What one list element or the font data adds to the written bytes, after the count.
TEST(FontTransferTest, ListsAndBytesTakeTheirStoredSizes)
{
    struct Case
    {
        const char* what;
        void (*add)(StoredFont&);
        uint8_t count;
        Bytes added;
    };
    const Case cases[] = {
        {"one character record: 41 bytes and 3 of padding",
         [](StoredFont& font) {
             // 4 bytes of index, 16 for each of the two rectangles, 4 of width and 1 for the flag
             // make 41, padded to 44. The width 2.0f is stored as 0, 0, 0, 0x40.
             font.characters.push_back({7, {}, {}, 2.0f, true});
         },
         1,
         {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0, 0,
          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 1, 0, 0, 0}},
        {"one kerning pair: left, right, value",
         [](StoredFont& font) {
             // 0x141 does not fit in one byte, so the expected 0x41, 1 shows a 16-bit character
             // code with its low byte first. Two codes and a float fill 8 bytes and need no
             // padding.
             font.kerningPairs.push_back({0x141, 2, 1.0f});
         },
         1,
         {0x41, 1, 2, 0, 0, 0, 0x80, 0x3f}},
        {"five bytes of font data and 3 of padding",
         [](StoredFont& font) {
             font.fontData = {9, 8, 7, 6, 5};
         },
         5,
         {9, 8, 7, 6, 5, 0, 0, 0}},
        {"one name: its length, its bytes and padding",
         [](StoredFont& font) { font.fontNames = {"Ab"}; },
         1,
         {2, 0, 0, 0, 'A', 'b', 0, 0}},
    };
    // The baseline has zero for every list count, so adding to one list changes that count and
    // inserts bytes after it.
    const Bytes empty = EncodeStoredFont(StoredFont());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StoredFont stored;
        c.add(stored);
        Font* font = ReadStoredFont(EncodeStoredFont(stored));
        const Bytes written = WriteStoredFont(*font);
        DestroyFont(font);
        // Stops the test on a wrong size, since the scan and the slice below index into the
        // written bytes without checks of their own.
        ASSERT_EQ(written.size(), empty.size() + c.added.size());
        // The count is the first byte that changed; the element follows it.
        size_t first = 0;
        // Needs no bound as long as the count is written: its low byte is 0 in the baseline and 1
        // or 5 here, so the loop ends there at the latest.
        while (written[first] == empty[first])
            ++first;
        EXPECT_EQ(written[first], c.count);
        // The 4 skips the whole count, of which only the low byte differs from the baseline.
        EXPECT_EQ(Bytes(written.begin() + static_cast<long>(first) + 4,
                        written.begin() + static_cast<long>(first + 4 + c.added.size())),
                  c.added);
    }
}

TEST(FontTransferTest, TypeTreeNamesEveryFieldWithItsFlags)
{
    Font* font = ReadStoredFont(EncodeStoredFont(StoredFont()));
    TypeTreeNode tree;
    GenerateTypeTree(*font, tree, 0);
    DestroyFont(font);
    EXPECT_STREQ(tree.typeName.c_str(), "Font");
    EXPECT_EQ(tree.version, 4);
    Strings fields;
    // The low byte of the flags is printed as a number and the alignment flag, which lies outside
    // that byte, as a suffix. The order of the entries matters as much as their text, because it
    // is the order of the stored fields.
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.fieldName.c_str()) + ":" + child.typeName.c_str() + ":" +
                         std::to_string(child.metaFlags & 0xff) +
                         ((child.metaFlags & kMetaAlignAfter) != 0 ? ":align" : ""));
    EXPECT_EQ(fields,
              (Strings{"m_Name:string:1", "m_AsciiStartOffset:int:0", "m_Kerning:float:0",
                       "m_LineSpacing:float:0", "m_CharacterSpacing:int:0", "m_CharacterPadding:int:0",
                       "m_ConvertCase:int:0", "m_DefaultMaterial:PPtr<Material>:0",
                       "m_CharacterRects:vector:0", "m_Texture:PPtr<Texture>:1", "m_KerningValues:map:1",
                       "m_PixelScale:float:1:align", "m_FontData:vector:1", "m_FontSize:float:1",
                       "m_Ascent:float:1", "m_DefaultStyle:unsigned int:1", "m_FontNames:vector:1",
                       "m_FallbackFonts:vector:1:align", "m_FontRenderingMode:int:0"}));

    // Below the lists: each node as "name:type", children in brackets.
    const auto describe = [](const TypeTreeNode& node, auto& self) -> std::string
    {
        std::string text = std::string(node.fieldName.c_str()) + ":" + node.typeName.c_str();
        if (node.children.empty())
            return text;
        text += "[";
        bool first = true;
        for (const TypeTreeNode& child : node.children)
        {
            text += (first ? "" : " ") + self(child, self);
            first = false;
        }
        return text + "]";
    };
    // Indexes count from 0 in the field list above, so 7 is m_DefaultMaterial and 17 is
    // m_FallbackFonts. A field inserted in the middle shifts these numbers.
    const auto field = [&](size_t index)
    { return describe(*std::next(tree.children.begin(), long(index)), describe); };
    EXPECT_EQ(field(7), "m_DefaultMaterial:PPtr<Material>[m_FileID:int m_PathID:int]");
    EXPECT_EQ(field(8), "m_CharacterRects:vector[Array:Array[size:int data:CharacterInfo[index:unsigned int "
                        "uv:Rectf[x:float y:float width:float height:float] "
                        "vert:Rectf[x:float y:float width:float height:float] width:float flipped:bool]]]");
    EXPECT_EQ(field(10), "m_KerningValues:map[Array:Array[size:int data:pair[first:pair[first:UInt16 "
                         "second:UInt16] second:float]]]");
    EXPECT_EQ(field(12), "m_FontData:vector[Array:Array[size:int data:char]]");
    EXPECT_EQ(field(16),
              "m_FontNames:vector[Array:Array[size:int data:string[Array:Array[size:int data:char]]]]");
    EXPECT_EQ(field(17),
              "m_FallbackFonts:vector[Array:Array[size:int data:PPtr<Font>[m_FileID:int m_PathID:int]]]");
    // Steps from the vector to its Array node and on to the last child, data, which follows size
    // and describes one record.
    const TypeTreeNode& record = std::next(tree.children.begin(), 8)->children.front().children.back();
    EXPECT_EQ(record.version, 2);
    // The last member is the one-byte flipped; aligning after it is what pads a record from 41 to
    // 44 bytes.
    EXPECT_NE(record.children.back().metaFlags & kMetaAlignAfter, 0);
    // The font data's bytes are followed by the alignment point.
    const TypeTreeNode& fontBytes = std::next(tree.children.begin(), 12)->children.front();
    EXPECT_NE(fontBytes.metaFlags & kMetaAlignAfter, 0);
}

TEST(FontTransferTest, TheSizeIsStoredAsAFloatAndReadBackWhole)
{
    StoredFont stored;
    stored.fontSize = 12.0f;
    Font* font = ReadStoredFont(EncodeStoredFont(stored));
    EXPECT_EQ(WriteStoredFont(*font), EncodeStoredFont(stored));
    DestroyFont(font);

    // Fractions are cut off, not rounded. NaN, values beyond the int32_t range and negative ones
    // become 0, so -3.7 does not turn into -3; converting NaN or 3e10 directly would be undefined
    // in C++. 2147483520 is the largest float below 2^31 and still passes unchanged.
    const std::pair<float, int32_t> cases[] = {{12.9f, 12},
                                               {std::numeric_limits<float>::quiet_NaN(), 0},
                                               {3e10f, 0},
                                               {-3.7f, 0},
                                               {2147483520.0f, 2147483520}};
    for (const auto& [storedSize, size] : cases)
    {
        SCOPED_TRACE(storedSize);
        stored.fontSize = storedSize;
        Font* read = ReadStoredFont(EncodeStoredFont(stored));
        EXPECT_EQ(read->GetFontSize(), size);
        DestroyFont(read);
    }
}

TEST(FontTransferTest, ADynamicFontNeitherKeepsNorWritesCharacterRecords)
{
    StoredFont stored = FullStoredFont();
    // m_ConvertCase is stored ahead of the character list, so the reader already knows the font is
    // dynamic when it reaches the records.
    stored.convertCase = Font::kDynamicFont;
    stored.characters.resize(3);
    Font* font = ReadStoredFont(EncodeStoredFont(stored));
    // The fields after the skipped list are read in place.
    EXPECT_TRUE(font->GetCharacterRects().empty());
    EXPECT_EQ(font->GetTexture().GetInstanceID(), 42);
    EXPECT_EQ(font->GetFontNames(), FontNameList{"Ab"});
    // Puts live records into the font, so the comparison below shows that the writer leaves them
    // out, not merely that there were none to write.
    for (int32_t code : {'a', 'b', 'c'})
        font->AppendCharacterRect(Rectf{}, Rectf{}, 1.0f, code, false, 0, 0);
    stored.characters.clear();
    EXPECT_EQ(WriteStoredFont(*font), EncodeStoredFont(stored));
    DestroyFont(font);
}

TEST(FontTransferTest, KerningPairsAreReadSortedAndEqualPairsKeepTheFirst)
{
    StoredFont stored;
    // Sorting goes by the left character, then the right, which moves {1, 5} ahead of {2, 1}. Of
    // the two {1, 5} entries the value 2 stays and 3 is dropped.
    stored.kerningPairs = {{2, 1, 1.0f}, {1, 5, 2.0f}, {1, 5, 3.0f}};
    Font* font = ReadStoredFont(EncodeStoredFont(stored));
    std::vector<std::pair<std::pair<int, int>, float>> pairs;
    for (const KerningPair& pair : font->GetKerningValues())
        pairs.push_back({{pair.first.first, pair.first.second}, pair.second});
    DestroyFont(font);
    EXPECT_EQ(pairs, (std::vector<std::pair<std::pair<int, int>, float>>{{{1, 5}, 2.0f}, {{2, 1}, 1.0f}}));
}

TEST(FontTransferTest, CountsBeyondTheBytesLeftReadAsEmpty)
{
    // A name count that claims more names than bytes follow.
    Bytes stored = EncodeStoredFont(StoredFont());
    // The last 12 bytes are three 4-byte values: the name count, the fallback font count and the
    // rendering mode. With 84 bytes in all, the name count sits at 72.
    const size_t namesCount = stored.size() - 12;
    // Setting the highest byte makes the count 0x40000000. At no less than 4 bytes a name, for its
    // length, that takes 2^32 bytes from position 76, which is the 4294967372 in the message. In
    // 32-bit arithmetic the product would wrap to 0 and the check against 84 would pass.
    stored[namesCount + 3] = 0x40;
    LogCapture log;
    Font* font = ReadStoredFont(stored);
    EXPECT_TRUE(font->GetFontNames().empty());
    // The reader's own corruption message, from its bounds check and its failed read.
    const std::string message = "The file 'MemoryStream' is corrupted! Remove it and launch vexel again!\n"
                                "[Position out of bounds! 4294967372 > 84]";
    EXPECT_EQ(log.Texts(), (Strings{message, message}));
    DestroyFont(font);
}

// Notes each reference it is shown, in order and with its flags, and hands the same ID back so
// that the font's references stay as they were.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t RemapID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        seen.push_back({instanceID, static_cast<int32_t>(metaFlags)});
        return instanceID;
    }
    std::vector<std::pair<int32_t, int32_t>> seen;
};

TEST(FontTransferTest, TheRemapperSeesTheMaterialTheTextureAndEachFallbackFont)
{
    Font* font = ReadStoredFont(EncodeStoredFont(FullStoredFont()));
    RecordingFunctor functor;
    PPtrRemapTransfer remap(0, false);
    // The transfer is given a pointer to the local functor, which therefore has to live until the
    // traversal below is done.
    remap.SetGenerateIDFunctor(&functor);
    font->VirtualTransferRemapPPtrs(remap);
    DestroyFont(font);
    // The references come in stored order, and the flags agree with the low bytes in the type
    // tree: 0 for the material, 1 for the texture and for each element of the fallback list.
    EXPECT_EQ(functor.seen, (std::vector<std::pair<int32_t, int32_t>>{{41, 0}, {42, 1}, {43, 1}, {44, 1}}));
}
} // namespace
