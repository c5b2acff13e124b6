// The game's generated pictures and sounds: the same bytes every run; every texture, sprite
// folder and sound path the game's scripts name is in the one resource list, with the frames
// the scripts step through; the descriptions build; the audio kit reads every clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Runtime/Audio/Kit/Decoders.h"
#include "Runtime/Audio/Kit/WavReader.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/GameData/GameArt.h"
#include "Tools/GameData/GameKinds.h"
#include "Tools/GameData/GamePrefabs.h"
#include "Tools/GameData/GameSheets.h"
#include "Tools/GameData/GameSounds.h"
#include "Tools/GameData/GameWorld.h"

// Named, so that its helpers keep apart from the other test files of a unity build.
namespace game_media_tests
{
namespace
{
using namespace gamedata;

// One full generation: the sheets and clips as built, and beside them the descriptions and files
// made from them.
struct Media
{
    std::vector<Sheet> sheets;
    GeneratedAssets pictures;
    std::vector<SoundClip> clips;
    GeneratedAssets sounds;
};

Media Generate()
{
    Media media;
    std::string error;
    // Each step is an EXPECT because the function returns a value. The describing steps read what
    // the building steps filled, so the order matters.
    EXPECT_TRUE(BuildGameSheets(VEXEL_GAME_DATA_FONT, media.sheets, error)) << error;
    EXPECT_TRUE(DescribeGameSheets(media.sheets, media.pictures, error)) << error;
    EXPECT_TRUE(BuildGameSounds(media.clips, error)) << error;
    DescribeGameSounds(media.clips, media.sounds);
    return media;
}

const Media& Generated()
{
    // Generated on the first call and kept until the program ends, so the tests share one result
    // and may hold references into it.
    static const Media media = Generate();
    return media;
}

// The one resource list of the game, as the tool writes it.
std::vector<std::string> GameResourcePaths()
{
    GameArt art;
    std::string error;
    EXPECT_TRUE(BuildGameArt(VEXEL_GAME_DATA_FONT, 24, art, error)) << error;
    GameUiDescriptions ui;
    EXPECT_TRUE(WriteGameUiDescriptions(art, PrefabOptions{true}, ui, error)) << error;
    GameWorldDescriptions world;
    // The pictures and sounds are handed over here so that their resources join the list; without
    // them it would hold only the interface's and the world's own.
    WriteGameWorldDescriptions(ui, world, {&Generated().pictures, &Generated().sounds});
    return world.resourcePaths;
}

// The resource list is in lower case while the scripts write mixed case, so a script's path passes
// through here before it is looked up.
std::string Lower(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The entries a load of the path finds: the path itself and everything in its folder.
std::vector<std::string> Under(const std::vector<std::string>& paths, const std::string& path)
{
    std::vector<std::string> found;
    // The slash after the path keeps to the folder itself: "effects/skill_strike_1" takes what is
    // in that folder but nothing of "effects/skill_strike_10".
    for (const std::string& entry : paths)
        if (entry == path || entry.rfind(path + "/", 0) == 0)
            found.push_back(entry);
    // Sorted, so that callers can go by position, as the tests of the digits and of the battle
    // sheet do.
    std::sort(found.begin(), found.end());
    return found;
}

// Every resource path literal of the game's scripts under the folders art and sounds live in.
std::set<std::string> ScriptPathLiterals()
{
    // A set, as several scripts may name the same path.
    std::set<std::string> literals;
    // The outer group is the path without its quotes, and that is what is collected; the match
    // runs to the next quote.
    const std::regex literal("\"((Sounds|Scenery|Effects)/[^\"]*)\"");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VEXEL_GAME_SCRIPTS_FOLDER))
    {
        // Only C# sources count, and the scripts' own tests are left out, as the paths they name
        // need not exist in the game.
        if (entry.path().extension() != ".cs" || entry.path().string().find("/Tests/") != std::string::npos)
            continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // Held in a named string because the regex iterators point into it for the whole loop.
        const std::string source = text.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), literal);
             it != std::sregex_iterator(); ++it)
            literals.insert((*it)[1].str());
    }
    return literals;
}

TEST(GameMedia, SameBytesEveryRun)
{
    // A second generation made directly, past the shared one, to compare with it.
    const Media again = Generate();
    EXPECT_EQ(again.pictures.assets, Generated().pictures.assets);
    EXPECT_EQ(again.pictures.files, Generated().pictures.files);
    EXPECT_EQ(again.sounds.assets, Generated().sounds.assets);
    EXPECT_EQ(again.sounds.files, Generated().sounds.files);
}

TEST(GameMedia, EveryPathTheScriptsNameIsInTheResourceList)
{
    const std::vector<std::string> paths = GameResourcePaths();
    // In a sorted copy equal paths are neighbours, which is what adjacent_find looks for.
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a path listed twice";

    const std::set<std::string> literals = ScriptPathLiterals();
    // The scripts' own paths are found this way: the list below must not go stale.
    for (const char* known :
         {"Sounds/music_battle", "Scenery/home_sheet", "Effects/skill_strike_", "Sounds/Monsters/"})
        EXPECT_EQ(literals.count(known), 1u) << known;
    for (const std::string& literal : literals)
    {
        // The full paths a literal stands for. "Sounds/Monsters/" becomes boss_hit and boss_death
        // for the boss and the same pair for each other kind; "Effects/skill_strike_" becomes one
        // path for each level from 1 to kSkillLevels.
        std::vector<std::string> wanted;
        // A literal has at least its folder's name and the slash, so it is not empty and back() is
        // valid.
        if (literal.back() == '/')
            // A prefix the kind's name and its sound follow.
            for (const std::string& kind : GameKindTable().names)
                for (const char* sound : {"_hit", "_death"})
                    wanted.push_back(literal + KindSoundName(kind) + sound);
        else if (literal.back() == '_' || literal == "Effects/SkillOverlay")
            // A prefix the skill level follows.
            for (int level = 1; level <= kSkillLevels; ++level)
                wanted.push_back(literal + std::to_string(level));
        else
            wanted.push_back(literal);
        // A path may name one resource or a folder of them; finding either is enough.
        for (const std::string& path : wanted)
            EXPECT_FALSE(Under(paths, Lower(path)).empty()) << path << " (named by a script) loads nothing";
    }
}

TEST(GameMedia, FoldersHoldTheFramesTheScriptsStepThrough)
{
    const std::vector<std::string> paths = GameResourcePaths();
    struct Case
    {
        // A folder in the list's lower case, and the least number of entries it must hold.
        std::string folder;
        size_t least;
    };
    std::vector<Case> cases = {{"scenery/home_sheet", 8},  {"scenery/battle_sheet", 4},
                               {"effects/runoverlay", 10}, {"effects/damage_digits", 10},
                               {"sounds/coins", 1},        {"sounds/character/steps", 1}};
    // Every level has its own pair of folders. Seven strike frames are asked for so that frame 6,
    // counted from 0, exists.
    for (int level = 1; level <= kSkillLevels; ++level)
    {
        // The strike hits on its frames 2 to 6; the overlay shows 14 frames.
        cases.push_back({"effects/skill_strike_" + std::to_string(level), 7});
        cases.push_back({"effects/skilloverlay" + std::to_string(level), 14});
    }
    for (const Case& c : cases)
        EXPECT_GE(Under(paths, c.folder).size(), c.least) << c.folder;
    // A level's folder holds only its own frames (level 1 is not a prefix of level 10).
    EXPECT_EQ(Under(paths, "effects/skill_strike_1").size(), static_cast<size_t>(kStrikeCFrames));
    // The digit sprites in list order are 0 to 9, as the digits index them.
    const std::vector<std::string> digits = Under(paths, "effects/damage_digits");
    // Sorting by text equals sorting by number only while the digits have one figure: a "digit_10"
    // would come between 1 and 2.
    for (size_t d = 0; d < digits.size(); ++d)
        EXPECT_EQ(digits[d], "effects/damage_digits/digit_" + std::to_string(d));
    // The battle sheet's hanging sprites come first, its streak last.
    EXPECT_EQ(Under(paths, "scenery/battle_sheet").back(), "scenery/battle_sheet/battle_3_streak");
}

TEST(GameMedia, SheetsAreInBoundsAndTheLayersRepeatAtPowerOfTwoSizes)
{
    // Taking 1 away flips the lowest set bit and all below it, so only a power of two gives 0: 256
    // & 255 is 0, 96 & 95 is 64. Zero is ruled out first, as it would pass the second test.
    auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    int layers = 0;
    for (const Sheet& sheet : Generated().sheets)
    {
        EXPECT_TRUE(powerOfTwo(sheet.width) && powerOfTwo(sheet.height)) << sheet.name;
        // Four bytes a pixel, without padding between rows.
        EXPECT_EQ(sheet.pixels.size(), static_cast<size_t>(sheet.width) * sheet.height * 4) << sheet.name;
        for (const SheetSprite& s : sheet.sprites)
            EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.width > 0 && s.height > 0 && s.x + s.width <= sheet.width &&
                        s.y + s.height <= sheet.height)
                << sheet.name << "/" << s.name;
        if (sheet.resourcePath.rfind("Scenery/layer_", 0) == 0)
        {
            ++layers;
            EXPECT_TRUE(sheet.repeat) << sheet.name;
            // A repeating layer is used as a whole texture, so it has no sprites cut from it.
            EXPECT_TRUE(sheet.sprites.empty()) << sheet.name;
        }
    }
    // Also proves that the checks above ran; with another path prefix they would be skipped
    // without a failure.
    EXPECT_EQ(layers, 4);
    // The repeating layers say so to the texture; the others clamp.
    const std::string& assets = Generated().pictures.assets;
    EXPECT_NE(assets.find("m_Name = \"layer_back\"\n"), std::string::npos);
    const size_t back = assets.find("m_Name = \"layer_back\"\n");
    // The wrap mode has to stand between the texture's name and the next object, so that it
    // belongs to this texture. If none is found, find gives npos, which is less than nothing, and
    // the check fails.
    EXPECT_LT(assets.find("m_WrapMode = 0", back), assets.find("object", back));
    const size_t backdrop = assets.find("m_Name = \"home_backdrop\"\n");
    EXPECT_LT(assets.find("m_WrapMode = 1", backdrop), assets.find("object", backdrop));
}

// The generated files in a folder of their own, for the builder.
std::string WriteFilesFolder(const std::vector<const GeneratedAssets*>& sets)
{
    // The process id keeps two runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("game-media-" + std::to_string(::getpid()));
    for (const GeneratedAssets* set : sets)
        for (const auto& [name, bytes] : set->files)
        {
            // The names hold subfolders, and a file stream does not create them.
            std::filesystem::create_directories((folder / name).parent_path());
            // The stream is a temporary, so it is flushed and closed at the end of the statement,
            // before the builder reads the file.
            std::ofstream(folder / name, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    return folder.string();
}

TEST(GameMedia, DescriptionsBuild)
{
    const std::string folder = WriteFilesFolder({&Generated().pictures, &Generated().sounds});
    DataBuilder builder;
    builder.SetFilesFolder(folder.c_str());
    core::string error;
    ASSERT_TRUE(builder.AddDescription(Generated().pictures.assets.c_str(), "GameSheets.vdesc", error))
        << error.c_str();
    ASSERT_TRUE(builder.AddDescription(Generated().sounds.assets.c_str(), "GameSounds.vdesc", error))
        << error.c_str();
    core::vector<BuiltFile> files;
    EXPECT_TRUE(builder.Build(files, error)) << error.c_str();
    // One built file for each of the two descriptions.
    EXPECT_EQ(files.size(), 2u);
    std::filesystem::remove_all(folder);
}

// What ReadSource gets as its context. It only borrows the bytes, so they must outlive the
// reading.
struct Source
{
    const std::string* bytes;
};

// Lets the WAV reader fetch pieces of a clip held in memory.
bool ReadSource(void* context, uint64_t offset, void* buffer, size_t size)
{
    const std::string& bytes = *static_cast<Source*>(context)->bytes;
    // All or nothing: of 100 bytes, 4 from offset 96 are copied, but 8 from there would end at
    // 104, so nothing is copied and the read fails.
    if (offset + size > bytes.size())
        return false;
    std::memcpy(buffer, bytes.data() + offset, size);
    return true;
}

TEST(GameMedia, TheAudioKitReadsEveryClip)
{
    int vorbisClips = 0;
    for (const SoundClip& clip : Generated().clips)
    {
        if (clip.vorbis)
        {
            ++vorbisClips;
            const auto* data = reinterpret_cast<const uint8_t*>(clip.bytes.data());
            // The type is recognised from the bytes themselves, not from the clip's own flag, so
            // the two have to agree.
            EXPECT_EQ(vexel::kit::SniffCompressedType(data, clip.bytes.size()),
                      vexel::kit::kSoundTypeOggVorbis);
            vexel::kit::PcmLayout layout;
            vexel::kit::DecodedPcm pcm;
            ASSERT_EQ(vexel::kit::DecodeCompressed(vexel::kit::kSoundTypeOggVorbis, data, clip.bytes.size(),
                                                   44100, &layout, &pcm),
                      vexel::kit::kOk)
                << clip.resourcePath;
            EXPECT_EQ(layout.channels, 1);
            EXPECT_EQ(layout.frequency, kSoundRate);
            // Eight seconds of music, not silence.
            EXPECT_NEAR(static_cast<double>(layout.frames) / kSoundRate, 8.0, 0.05);
            // The largest distance from zero over all samples, in either direction.
            float peak = 0;
            for (float s : pcm)
                peak = std::max(peak, std::fabs(s));
            EXPECT_GT(peak, 0.2f);
            // What follows reads WAV headers, which a Vorbis clip does not have.
            continue;
        }
        Source source{&clip.bytes};
        vexel::kit::PcmLayout layout;
        // Only the layout is read here, through the callback; the samples themselves are not
        // decoded.
        ASSERT_EQ(vexel::kit::ReadWavLayout(&ReadSource, &source, clip.bytes.size(), &layout),
                  vexel::kit::kOk)
            << clip.resourcePath;
        EXPECT_EQ(layout.format, vexel::kit::kFormatPcm16) << clip.resourcePath;
        EXPECT_EQ(layout.channels, 1) << clip.resourcePath;
        EXPECT_EQ(layout.frequency, kSoundRate) << clip.resourcePath;
        // Short clips: a few hundredths of a second to a second and a half.
        EXPECT_GT(layout.frames, static_cast<uint64_t>(kSoundRate / 50)) << clip.resourcePath;
        // Rate times 3 / 2 is one and a half seconds of frames; the lower bound, rate / 50, is
        // 0.02 seconds.
        EXPECT_LT(layout.frames, static_cast<uint64_t>(kSoundRate * 3 / 2)) << clip.resourcePath;
    }
    // Exactly one clip is compressed, which also shows that the Vorbis branch was taken.
    EXPECT_EQ(vorbisClips, 1);
}

TEST(GameMedia, WavSamplesRoundTripAndSaturate)
{
    struct Case
    {
        float in;
        float out;
    };
    // Values inside -1 to 1 come back as they went in. Those outside are held at the nearest end,
    // 1.5 at 1 and -3 at -1, instead of wrapping round to the other sign.
    const Case cases[] = {{0.0f, 0.0f},   {0.5f, 0.5f}, {-0.5f, -0.5f}, {1.0f, 1.0f},
                          {-1.0f, -1.0f}, {1.5f, 1.0f}, {-3.0f, -1.0f}};
    std::vector<float> samples;
    for (const Case& c : cases)
        samples.push_back(c.in);
    const std::string wav = EncodeWav16(samples, 8000);
    Source source{&wav};
    vexel::kit::PcmLayout layout;
    ASSERT_EQ(vexel::kit::ReadWavLayout(&ReadSource, &source, wav.size(), &layout), vexel::kit::kOk);
    // Asserted, since the decoding below takes samples.size() values from the file.
    ASSERT_EQ(layout.frames, samples.size());
    EXPECT_EQ(layout.frequency, 8000);
    std::vector<float> decoded(samples.size());
    // The samples start after the header, at the offset the layout reports.
    vexel::kit::PcmToFloat(wav.data() + layout.dataOffset, layout.format, samples.size(), decoded.data());
    // The tolerance of 1 / 16384 is two steps of a 16-bit sample, so 1.0 may come back as 32767 /
    // 32768.
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(decoded[i], cases[i].out, 1.0 / 16384) << "sample " << cases[i].in;
}

TEST(GameMedia, BadFontForTheDigitsIsReported)
{
    std::vector<Sheet> sheets;
    std::string error;
    // The digits are drawn with the font, so a font that cannot be opened has to fail the whole
    // set and be named in the error.
    EXPECT_FALSE(BuildGameSheets("/nonexistent/NoFont.ttf", sheets, error));
    EXPECT_NE(error.find("/nonexistent/NoFont.ttf"), std::string::npos) << error;
    std::string png;
    EXPECT_FALSE(EncodeRGBAPNG({}, 0, 0, true, png));
    // 2 by 2 pixels need 16 bytes, and 12 hold only three; the encoder must refuse instead of
    // reading past the end.
    EXPECT_FALSE(EncodeRGBAPNG(std::vector<uint8_t>(12), 2, 2, true, png)) << "fewer bytes than pixels";
}
} // namespace
} // namespace game_media_tests
