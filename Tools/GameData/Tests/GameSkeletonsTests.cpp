// The actors' skeletons: the same bytes every build, every image a skeleton names is a piece of
// its atlas lying inside the page, the motions, events and sets the actors ask for are there,
// each set draws in a colour of its own, and the page file holds the page's pixels.

#include <gtest/gtest.h>

#include <png.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Tools/GameData/GameSkeletons.h"

namespace
{
using namespace gamedata;

struct AtlasPiece
{
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// The atlas text's pieces: a name line, then indented "key: values" lines.
std::vector<AtlasPiece> ReadPieces(const std::string& atlas, int& pageWidth, int& pageHeight)
{
    std::vector<AtlasPiece> pieces;
    std::istringstream lines(atlas);
    std::string line;
    std::getline(lines, line); // the page's file
    while (std::getline(lines, line))
    {
        if (line.rfind("size: ", 0) == 0)
            std::sscanf(line.c_str(), "size: %d,%d", &pageWidth, &pageHeight);
        else if (line.rfind("  xy: ", 0) == 0)
            std::sscanf(line.c_str(), "  xy: %d, %d", &pieces.back().x, &pieces.back().y);
        else if (line.rfind("  size: ", 0) == 0)
            std::sscanf(line.c_str(), "  size: %d, %d", &pieces.back().width, &pieces.back().height);
        else if (!line.empty() && line[0] != ' ' && line.find(':') == std::string::npos)
            pieces.push_back({line});
    }
    return pieces;
}

// Every value of the key in the skeleton text.
std::vector<std::string> Values(const std::string& text, const std::string& key)
{
    std::vector<std::string> values;
    const std::string marker = "\"" + key + "\": \"";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
    {
        const size_t start = at + marker.size();
        values.push_back(text.substr(start, text.find('"', start) - start));
    }
    return values;
}

TEST(GameSkeletons, SameBytesEveryBuild)
{
    std::vector<std::pair<std::string, std::string>> first, second;
    EXPECT_EQ(WriteGameRigAssets(first), WriteGameRigAssets(second));
    EXPECT_EQ(first, second);
    // The shared page and its texture, the skeleton and the atlas per actor, each file once.
    EXPECT_EQ(first.size(), static_cast<size_t>(2 + 2 * RigActorCount()));
    std::set<std::string> names;
    for (const auto& [name, bytes] : first)
    {
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_FALSE(bytes.empty()) << name;
    }
}

TEST(GameSkeletons, EveryImageIsAPieceInsideThePage)
{
    for (int actor = 0; actor < RigActorCount(); ++actor)
    {
        const GameRig rig = BuildGameRig(actor);
        int width = 0, height = 0;
        const std::vector<AtlasPiece> pieces = ReadPieces(rig.atlasText, width, height);
        EXPECT_EQ(width, rig.pageWidth) << rig.name;
        EXPECT_EQ(height, rig.pageHeight) << rig.name;
        EXPECT_EQ(height & (height - 1), 0) << rig.name << ": the page is a power of two high";
        std::set<std::string> pieceNames;
        for (const AtlasPiece& piece : pieces)
        {
            pieceNames.insert(piece.name);
            EXPECT_TRUE(piece.x >= 0 && piece.y >= 0 && piece.width > 0 && piece.height > 0 &&
                        piece.x + piece.width <= width && piece.y + piece.height <= height)
                << rig.name << " " << piece.name;
        }
        EXPECT_EQ(pieceNames.size(), pieces.size()) << rig.name << ": a piece listed twice";
        for (const std::string& image : Values(rig.skeletonText, "image"))
            EXPECT_EQ(pieceNames.count(image), 1u) << rig.name << " " << image;
    }
}

TEST(GameSkeletons, TheActorsNamesAreThere)
{
    struct Case
    {
        int actor;
        std::vector<std::string> keys;
    };
    const std::vector<std::string> monster = {"idle", "hit",    "death_walk", "death_tumble",
                                              "base", "skin_0", "skin_1",     "skin_2"};
    const Case cases[] = {
        {0,
         {"idle", "run", "intro", "skill_a", "skill_b", "end", "walk", "step", "cue", "blink", "base",
          "look1", "look2", "look3", "look4", "look5"}},
        {1, monster},
        {2, monster},
        {3, monster},
        {4, monster},
        {5, monster},
    };
    for (const Case& c : cases)
    {
        const GameRig rig = BuildGameRig(c.actor);
        for (const std::string& key : c.keys)
            EXPECT_NE(rig.skeletonText.find("\"" + key + "\": {"), std::string::npos)
                << rig.name << " " << key;
    }
    // The character's motions fire its events; the blink slot shows nothing at rest.
    const GameRig character = BuildGameRig(0);
    const std::vector<std::string> fired = Values(character.skeletonText, "name");
    for (const char* event : {"step", "cue", "skill_b"})
        EXPECT_NE(std::find(fired.begin(), fired.end(), event), fired.end()) << event;
    EXPECT_NE(character.skeletonText.find("{ \"name\": \"blink\", \"bone\": \"head\" }"), std::string::npos);
}

TEST(GameSkeletons, EachSetDrawsInItsOwnColour)
{
    // The middle pixel of every set's body piece, over all actors: no two alike.
    std::set<std::vector<uint8_t>> colours;
    size_t sets = 0;
    for (int actor = 0; actor < RigActorCount(); ++actor)
    {
        const GameRig rig = BuildGameRig(actor);
        int width = 0, height = 0;
        for (const AtlasPiece& piece : ReadPieces(rig.atlasText, width, height))
        {
            if (piece.name.size() < 5 || piece.name.compare(piece.name.size() - 5, 5, "/body") != 0)
                continue;
            const size_t at =
                (static_cast<size_t>(piece.y + piece.height / 2) * width + piece.x + piece.width / 2) * 4;
            const std::vector<uint8_t> pixel(rig.pagePixels.begin() + static_cast<std::ptrdiff_t>(at),
                                             rig.pagePixels.begin() + static_cast<std::ptrdiff_t>(at + 4));
            EXPECT_EQ(pixel[3], 255) << rig.name << " " << piece.name;
            colours.insert(pixel);
            ++sets;
        }
    }
    EXPECT_EQ(sets, 5u + 5 * 3);
    EXPECT_EQ(colours.size(), sets);
}

TEST(GameSkeletons, PngHoldsThePagePixels)
{
    const GameRig rig = BuildGameRig(1);
    std::string file;
    ASSERT_TRUE(EncodeRigPagePNG(rig, file));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, file.data(), file.size()), 0);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
    EXPECT_EQ(static_cast<int>(image.width), rig.pageWidth);
    EXPECT_EQ(static_cast<int>(image.height), rig.pageHeight);
    EXPECT_EQ(pixels, rig.pagePixels);
    // A page whose pixels do not match its size is refused, not read past.
    GameRig cut = rig;
    cut.pagePixels.resize(cut.pagePixels.size() / 2);
    EXPECT_FALSE(EncodeRigPagePNG(cut, file));
    EXPECT_TRUE(file.empty());
}

TEST(GameSkeletons, ActorPrefabsShowTheSkeletonAsTheFirstChild)
{
    // A prefab with a child of its own: the skeleton's object goes first and the child still
    // hangs under the root.
    Node root = MakeNode("Monster0", -1);
    Node ground = MakeNode("ground", 0);
    Node mark = MakeNode("mark", 1);
    const std::vector<Node> nodes = WithRigSkeleton({root, ground, mark}, 1);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[1].name, "Skeleton");
    EXPECT_EQ(nodes[1].parent, 0);
    EXPECT_EQ(nodes[2].parent, 0);
    EXPECT_EQ(nodes[3].parent, 2);
    const std::vector<Component>& parts = nodes[1].components;
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[2].scriptClass, "SkeletonAnimation");
    EXPECT_EQ(parts[2].scriptFields[0], "setupAsset = &rigMonster0Skeleton");
    // An actor out of range leaves the nodes as they are.
    EXPECT_EQ(WithRigSkeleton({root}, RigActorCount()).size(), 1u);
}
} // namespace
