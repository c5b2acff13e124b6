// The game's data generator: the art and the descriptions it writes.

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/DataDescription.h"
#include "Tools/GameData/GameArt.h"
#include "Tools/GameData/GameBalance.h"
#include "Tools/GameData/GamePrefabs.h"

namespace
{
using namespace gamedata;

// The art is built once for the whole suite and shared through s_Art. Its tests only read it, so
// none depends on another having run; a test that needs a second art builds its own.
class GameData : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Assigned before the assert: when the build fails the assert returns from here, and
        // TearDownTestSuite still has an object to delete.
        s_Art = new GameArt();
        std::string error;
        ASSERT_TRUE(BuildGameArt(VEXEL_GAME_DATA_FONT, 24, *s_Art, error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete s_Art;
        // Null again after the delete, so no later use finds the freed art; a repeated run of the
        // suite sets a new one in SetUpTestSuite.
        s_Art = nullptr;
    }

    // Writes the interface's descriptions from the shared art, with or without script fields.
    static GameUiDescriptions Describe(bool scriptFields)
    {
        GameUiDescriptions out;
        std::string error;
        // EXPECT, not ASSERT: a fatal assert returns without a value, which a function that
        // returns a result does not allow. After a failure the caller still gets out, as far as it
        // was filled.
        EXPECT_TRUE(WriteGameUiDescriptions(*s_Art, PrefabOptions{scriptFields}, out, error)) << error;
        return out;
    }

    static GameArt* s_Art;
};

GameArt* GameData::s_Art = nullptr;

std::string Lower(std::string text)
{
    // Through unsigned char first, as std::tolower is undefined for a negative value other than
    // EOF, and a plain char may be negative.
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// True for a sprite that is not empty, lies wholly in a picture of width by height, and whose
// opposite borders fit in it together. Edges may touch: x 100 and width 28 fit a picture 128 wide,
// and borders of 10 and 10 fit a sprite 20 wide.
bool Inside(const AtlasSprite& s, int width, int height)
{
    return s.width > 0 && s.height > 0 && s.x >= 0 && s.y >= 0 && s.x + s.width <= width &&
           s.y + s.height <= height && s.border[0] + s.border[1] <= s.width &&
           s.border[2] + s.border[3] <= s.height;
}

// Builds the art a second time in the same process and compares each stage of the output, so that
// a difference left by order, time or uninitialised memory shows.
TEST_F(GameData, SameBytesEveryRun)
{
    GameArt again;
    std::string error;
    ASSERT_TRUE(BuildGameArt(VEXEL_GAME_DATA_FONT, 24, again, error)) << error;
    // The raw pixels are compared before the PNGs, so a failure tells a change in the drawing from
    // one in the encoder.
    EXPECT_EQ(again.pixels, s_Art->pixels);
    std::string first;
    std::string second;
    ASSERT_TRUE(EncodeArtPNG(*s_Art, first));
    ASSERT_TRUE(EncodeArtPNG(again, second));
    EXPECT_EQ(first, second);
    for (bool scriptFields : {false, true})
    {
        // One description comes from the shared art and the other from the second build, in both
        // forms of the script fields.
        GameUiDescriptions a = Describe(scriptFields);
        GameUiDescriptions b;
        ASSERT_TRUE(WriteGameUiDescriptions(again, PrefabOptions{scriptFields}, b, error)) << error;
        EXPECT_EQ(a.assets, b.assets) << scriptFields;
        EXPECT_EQ(a.main, b.main) << scriptFields;
    }
}

TEST_F(GameData, EveryNamedSpriteIsInTheAtlasAndInBounds)
{
    // With script fields on, the form in which sprite names are written into the behaviours.
    const GameUiDescriptions described = Describe(true);
    // Without this an empty list would pass the loop below without a check.
    ASSERT_FALSE(described.spriteNames.empty());
    for (const std::string& name : described.spriteNames)
    {
        const AtlasSprite* sprite = s_Art->FindSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_TRUE(Inside(*sprite, s_Art->width, s_Art->height)) << name;
    }
    // No two sprites share a pixel, so that no sprite shows a piece of another.
    for (size_t i = 0; i < s_Art->sprites.size(); ++i)
        for (size_t j = i + 1; j < s_Art->sprites.size(); ++j)
        {
            const AtlasSprite& a = s_Art->sprites[i];
            const AtlasSprite& b = s_Art->sprites[j];
            // Two rectangles are apart when one ends at or before the other's start on either
            // axis. Touching is allowed: x 0 with width 16 and x 16 give 16 <= 16. The inner loop
            // starts at i + 1, so each pair is tested once and no sprite is tested with itself.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << a.name << " " << b.name;
        }
}

// The icons are pictures: three colours or more each, the round ones clear in their corners
// and solid in their middles, and the icons of one set unlike each other.
TEST_F(GameData, IconsArePicturesNotFlatSquares)
{
    // Gives the four RGBA bytes of a pixel counted from the sprite's own top left corner. In an
    // atlas 256 wide, pixel (2, 1) of a sprite at (10, 5) is at (6 * 256 + 12) * 4 = 6192.
    const auto pixel = [&](const AtlasSprite& sprite, int x, int y)
    { return &s_Art->pixels[(static_cast<size_t>(sprite.y + y) * s_Art->width + sprite.x + x) * 4]; };
    // The set of different colours in a sprite's rectangle, without their places or how often they
    // occur.
    const auto colours = [&](const AtlasSprite& sprite)
    {
        std::set<uint32_t> seen;
        for (int y = 0; y < sprite.height; ++y)
            for (int x = 0; x < sprite.width; ++x)
            {
                const uint8_t* p = pixel(sprite, x, y);
                // The four bytes are packed into one number, red highest. Alpha is part of it, so
                // two pixels that differ only in alpha count as two colours.
                seen.insert(static_cast<uint32_t>(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]));
            }
        return seen;
    };
    // Icons are compared within their own set only; icons of two sets may share all their colours.
    const std::vector<std::vector<std::string>> sets = {
        {"LevelIcon1", "LevelIcon2", "LevelIcon3", "LevelIcon4", "LevelIcon5"},
        {"SkillNotReady", "SkillHalf", "SkillFull"},
        {"WaveSection1", "WaveSection2", "WaveSection3"},
        {kCoinSprite, kLockSprite},
    };
    for (const std::vector<std::string>& set : sets)
    {
        std::vector<std::set<uint32_t>> seen;
        for (const std::string& name : set)
        {
            const AtlasSprite* sprite = s_Art->FindSprite(name);
            ASSERT_NE(sprite, nullptr) << name;
            seen.push_back(colours(*sprite));
            EXPECT_GE(seen.back().size(), 3u) << name;
            // The newest icon is compared with those before it, so five icons make 0 + 1 + 2 + 3 +
            // 4 = 10 comparisons. What is compared is the set of colours: the same colours in
            // another arrangement count as alike.
            for (size_t i = 0; i + 1 < seen.size(); ++i)
                EXPECT_NE(seen[i], seen.back()) << name << " looks like " << set[i];
            // The wave sections are not among the round icons, so the checks of the corner and the
            // middle do not apply to them.
            if (name.rfind("WaveSection", 0) == 0)
                continue;
            EXPECT_EQ(pixel(*sprite, 0, 0)[3], 0) << name;
            // The solid sample is in the middle column, two thirds of the way down: (24, 32) in an
            // icon of 48 by 48.
            EXPECT_EQ(pixel(*sprite, sprite->width / 2, sprite->height * 2 / 3)[3], 255) << name;
        }
    }
}

TEST_F(GameData, FontHasEveryCharacterTheLabelsNeed)
{
    const GameUiDescriptions described = Describe(true);
    // The font's glyphs lie inside one sprite of the atlas, and their rectangles count from that
    // sprite's corner. That is why they are checked against the block's size below and not the
    // atlas's.
    const AtlasSprite* block = s_Art->FindSprite(s_Art->labelFont.spriteName);
    ASSERT_NE(block, nullptr);
    EXPECT_GT(s_Art->labelFont.size, 0);
    EXPECT_GT(s_Art->labelFont.baseline, 0);
    ASSERT_FALSE(described.labelTexts.empty());
    for (const std::string& text : described.labelTexts)
        for (char c : text)
        {
            // The texts are looked up byte by byte. The cast keeps bytes above 127 from turning
            // negative where char is signed.
            const FontGlyph* glyph = s_Art->labelFont.Find(static_cast<unsigned char>(c));
            ASSERT_NE(glyph, nullptr) << "'" << c << "' of \"" << text << "\"";
            EXPECT_GT(glyph->advance, 0) << c;
            EXPECT_LE(glyph->x + glyph->width, block->width) << c;
            EXPECT_LE(glyph->y + glyph->height, block->height) << c;
            // A space moves the pen by its advance but may have no pixels; every other character
            // must have some.
            if (c != ' ')
            {
                EXPECT_GT(glyph->width * glyph->height, 0) << c;
            }
        }
}

TEST_F(GameData, PngHoldsTheAtlasPixels)
{
    std::string file;
    ASSERT_TRUE(EncodeArtPNG(*s_Art, file));
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, file.data(), file.size()), 0);
    image.format = PNG_FORMAT_RGBA;
    // The size follows from the format, so the format has to be set first: RGBA with 8 bits a
    // channel takes 4 bytes a pixel.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A stride of 0 means rows packed without gaps, top row first, which is the layout of the
    // art's pixels, so the two can be compared directly.
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
    EXPECT_EQ(static_cast<int>(image.width), s_Art->width);
    EXPECT_EQ(static_cast<int>(image.height), s_Art->height);
    EXPECT_EQ(pixels, s_Art->pixels);
    // The texture's bytes are the same rows bottom first.
    const std::vector<uint8_t> texture = s_Art->TextureBytes();
    const size_t row = static_cast<size_t>(s_Art->width) * 4;
    // The texture's first row must be the picture's last one; this one row is enough to tell a
    // flipped order from an unflipped one.
    EXPECT_TRUE(std::equal(texture.begin(), texture.begin() + row, s_Art->pixels.end() - row));
}

TEST_F(GameData, PrefabsCarryTheNamesTheScriptsLookFor)
{
    // What one prefab must hold: its resource path, the object names and the script classes. An
    // empty list asks for nothing of that sort.
    struct Case
    {
        const char* path;
        std::vector<std::string> names;
        std::vector<std::string> scripts;
    };
    const Case cases[] = {
        {kInterfaceRootPath,
         {kScreenCoverName, kBackdropName, kTitleName, "GameName", kPromptName},
         {"UIScreenRoot", "UICamera", "OpeningScreenPanel", "UITextLabel"}},
        {kBattleHudPath,
         {"LevelIcon", "ComboGauge", "ComboFill", "LevelLabel"},
         {"BattleHudPanel", "UIAtlasSprite"}},
        {kSkillBarPath, {"SkillTrack", "SkillFill", "SkillButton"}, {"SkillButtonBar", "UIPushButton"}},
        {kStatusPanelPath,
         {"KillLabel", "GoldCoin", "GoldLabel", "LeaveButton", "OptionsButton", "PauseButton", "BattleFrame",
          "WaveSection", "WaveMarker", "LevelButtonsLabel", "LevelUpButton", "LevelDownButton"},
         {"BattleStatusPanel", "UITextLabel", "UIPushButton"}},
        {kUpgradeListPath,
         {"LevelLabel", "NextLevelLabel", "CharacterCost", "SkillCost", "TouchCost", "SkillFill", "TouchFill",
          "CharacterButton", "SkillButton", "TouchButton", "CloseButton"},
         {"UpgradeListPanel", "UITextLabel", "UIAtlasSprite", "UIPushButton"}},
        {kOptionsPanelPath,
         {"MusicLabel", "EffectsLabel", "VibrationLabel", "MusicButton", "EffectsButton", "VibrationButton",
          "QuitButton", "CloseButton", "CloseButtonB"},
         {"OptionsPanel", "UIPushButton"}},
        {kStageSelectPath,
         {"Stage_Entry_1", "Stage_Entry_5", "Stage_Entry_9", "Lock", "LockMark", "Highlight", "CloseButton"},
         {"StageSelectPanel", "UIAtlasSprite", "UIPushButton"}},
        {kConfirmDialogPath,
         {"Message", "ConfirmButton", "CancelButton", "Caption"},
         {"ConfirmDialogPanel", "UIPushButton"}},
        {kOpeningScreenPath, {kTitleName, "GameName", kPromptName}, {"OpeningScreenPanel", "UITextLabel"}},
        {kFloatingTextPath, {}, {"UITextLabel", "FloatingTextEffect"}},
        {kZoomTextPath, {}, {"UITextLabel", "ZoomTextEffect"}},
        {kTargetGaugePath,
         {kHealthBarName, kTrailBarName},
         {"UIWidget", "TargetGaugeEffect", "UIAtlasSprite"}},
        {kHomeButtonsPath,
         {"StageSelectButton", "UpgradeListButton"},
         {"StageSelectButton", "UpgradeListButton"}},
    };
    const GameUiDescriptions described = Describe(true);
    // The counts must agree, so a prefab added to the generator needs a row here too.
    ASSERT_EQ(described.prefabs.size(), std::size(cases));
    for (const Case& c : cases)
    {
        // Points into described.prefabs, which lives until the test ends; it stays null when no
        // prefab has the path.
        const NamedPrefab* prefab = nullptr;
        for (const NamedPrefab& p : described.prefabs)
            if (p.path == c.path)
                prefab = &p;
        ASSERT_NE(prefab, nullptr) << c.path;
        // Only presence is asked for: a prefab may hold more objects, in any order.
        for (const std::string& name : c.names)
            EXPECT_NE(std::find(prefab->objectNames.begin(), prefab->objectNames.end(), name),
                      prefab->objectNames.end())
                << c.path << " " << name;
        for (const std::string& script : c.scripts)
            EXPECT_NE(std::find(prefab->scriptClasses.begin(), prefab->scriptClasses.end(), script),
                      prefab->scriptClasses.end())
                << c.path << " " << script;
        // The main file lists its resources in lower case. The closing quote is part of the
        // search, so a longer path that starts with this one does not count.
        EXPECT_NE(described.main.find("first = \"" + Lower(c.path) + "\""), std::string::npos) << c.path;
    }
}

TEST_F(GameData, DescriptionsParseAndBuild)
{
    for (bool scriptFields : {false, true})
    {
        const GameUiDescriptions described = Describe(scriptFields);
        DataDescription parsed;
        core::string error;
        EXPECT_TRUE(ParseDataDescription(described.assets.c_str(), "GameUI.vdesc", parsed, error))
            << error.c_str();
        EXPECT_TRUE(ParseDataDescription(described.main.c_str(), "GameUIMain.vdesc", parsed, error))
            << error.c_str();
        // Script fields are only set with the behaviours' script-field support of the builder.
        EXPECT_EQ(described.assets.find("spriteName = ") != std::string::npos, scriptFields);
    }
    // The form without script fields builds with the kit's shaders beside it.
    const GameUiDescriptions described = Describe(false);
    // The shaders, the assets and the main file are all added before Build, so that references
    // between them can be resolved together. Each addition is asserted, as a build of a partial
    // set would fail for a less clear reason.
    DataBuilder builder;
    builder.SetFilesFolder(VEXEL_GAME_DATA_FILES);
    core::string error;
    ASSERT_TRUE(builder.AddDescriptionFile(VEXEL_UIKIT_SHADERS_DESCRIPTION, error)) << error.c_str();
    ASSERT_TRUE(builder.AddDescription(described.assets.c_str(), "GameUI.vdesc", error)) << error.c_str();
    ASSERT_TRUE(builder.AddDescription(described.main.c_str(), "GameUIMain.vdesc", error)) << error.c_str();
    core::vector<BuiltFile> files;
    EXPECT_TRUE(builder.Build(files, error)) << error.c_str();
}

TEST(GameDataErrors, BadFontIsReportedNotFatal)
{
    struct Case
    {
        std::string font;
        int size;
    };
    // Two ways to fail: a file that does not exist, and one that exists but holds a data
    // description and not a font.
    const Case cases[] = {{"/nonexistent/NoFont.ttf", 24}, {VEXEL_UIKIT_SHADERS_DESCRIPTION, 24}};
    for (const Case& c : cases)
    {
        GameArt art;
        std::string error;
        EXPECT_FALSE(BuildGameArt(c.font, c.size, art, error)) << c.font;
        // The message has to carry the path, so that whoever runs the tool sees which file was
        // refused.
        EXPECT_NE(error.find(c.font), std::string::npos) << error;
    }
    // An art that was never built has no pixels, and the encoder must refuse it instead of writing
    // an empty picture.
    GameArt empty;
    std::string png;
    EXPECT_FALSE(EncodeArtPNG(empty, png));
}

std::string ReadText(const std::string& path)
{
    // Binary, so that line ends are compared as they are on disk. A file that cannot be opened
    // gives an empty text, which then differs from the table's.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shipped tables, the bundle's copies and the committed ones the script tests read, hold
// the generated text: one line per record, keys 1 to the table's size.
TEST(GameDataTables, EveryTableHasItsSizeAndTheShippedCopiesMatch)
{
    struct Case
    {
        const char* name;
        int records;
        size_t fields;
    };
    const Case cases[] = {
        {"Character", 99, 3}, {"SkillTouch", 25, 6}, {"MonsterWave", 216, 9}, {"Monster", 27, 3}};
    const std::vector<BalanceTable> tables = BuildBalanceTables();
    // The tables are matched with the cases by index, so their count and order must agree.
    ASSERT_EQ(tables.size(), std::size(cases));
    for (size_t i = 0; i < tables.size(); ++i)
    {
        const Case& c = cases[i];
        const BalanceTable& table = tables[i];
        EXPECT_EQ(table.name, c.name);
        EXPECT_EQ(table.records, c.records) << c.name;
        std::istringstream lines(table.text);
        std::string line;
        int key = 0;
        while (std::getline(lines, line))
        {
            ++key;
            // The key is the text before the first comma and must equal the line's number, so a
            // gap, a repeat or a swapped pair of records fails.
            EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(key)) << c.name;
            // Fields are the commas plus one: "1,10,0" has two commas and three fields.
            EXPECT_EQ(static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1, c.fields) << line;
        }
        EXPECT_EQ(key, c.records) << c.name;
        const std::string file = std::string("/Game/Tables/") + c.name + ".txt";
        EXPECT_EQ(ReadText(VEXEL_GAME_DATA_FILES + file), table.text) << c.name;
        // The folder is made a std::string first, because two string literals cannot be joined
        // with +.
        EXPECT_EQ(ReadText(std::string(VEXEL_GAME_SCRIPTS_FOLDER) + "/Resources/Tables/" + c.name + ".txt"),
                  table.text)
            << c.name;
    }
}

// The formulas' anchors: the first and last records of each table.
TEST(GameDataTables, FormulasGiveTheirEndRecords)
{
    const std::vector<BalanceTable> tables = BuildBalanceTables();
    ASSERT_EQ(tables.size(), 4u);
    // For each table, in the order they are built, its first record and its last one.
    const std::pair<std::string, std::string> ends[] = {
        {"1,10,0", "99,2705,28581487102"},
        {"1,1.05,0,1.5,1.0,0", "25,2.25,397865,7.5,3.4,104384"},
        {"1,26,2,0,0,0,0,0,0", "216,1316,56,2632,76,3948,114,6580,226"},
        {"1,1750,350", "27,222750,4250"},
    };
    for (size_t i = 0; i < tables.size(); ++i)
    {
        const std::string& text = tables[i].text;
        EXPECT_EQ(text.substr(0, text.find('\n')), ends[i].first);
        // The last record is what follows the last line break, so the text must end without one;
        // with a break at the end this would be empty.
        const std::string last = text.substr(text.rfind('\n') + 1);
        // Compared over the length of the expected text; the whole line is printed when it
        // differs.
        EXPECT_EQ(last.substr(0, ends[i].second.size()), ends[i].second) << last;
    }
}
} // namespace
