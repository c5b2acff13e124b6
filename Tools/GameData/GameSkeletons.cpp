/*
 * Builds each actor's rig from hand-written tables. RigShapeOf turns an actor number into a
 * RigShape holding bones, slots, parts, colour sets and motions, and the rest of the code reads
 * that table. BuildGameRig gathers the pieces of all actors, packs and paints them on one page,
 * then writes the atlas and skeleton text for the actor asked for. WriteGameRigAssets stores the
 * page once and adds the text files and asset descriptions of each actor, while WithRigSkeleton
 * makes a prefab refer to those assets by label. Names tie the stages together: piece names, set
 * names and labels must be spelled the same wherever they are built.
 */
#include "Tools/GameData/GameSkeletons.h"

#include "Tools/GameData/GameArt.h"
#include "Tools/GameData/GameKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gamedata
{
namespace
{
// These class IDs go on the two components that WithRigSkeleton gives the skeleton's node.
constexpr int kRigMeshRendererClassID = 23;
constexpr int kRigMeshFilterClassID = 33;
constexpr const char* kRigPageShader = "&\"Library/vexel default resources\":10753";
constexpr int kRigPageWidth = 512;
// The gap keeps linear filtering, which the atlas asks for, from mixing a neighbour's pixels into
// a piece's edge.
constexpr int kRigPagePad = 2;

// A body part's picture: an ellipse of the part's size, optionally with two eyes.
struct RigPart
{
    // Unique within a shape: slots find their part by this name, and it forms the second half of
    // the piece's name.
    const char* name;
    int width;
    int height;
    bool eyes;
};

// A slot: its bone, the attachment it shows at rest, where the quad sits on the bone.
struct RigSlot
{
    const char* slot;
    const char* bone;
    // Null for a slot that is empty at rest. AppendRigSets takes a null part to mean the blink
    // slot, so a second empty slot would get the blink picture too.
    const char* part;
    double x;
    double y;
};

// The parent is null for the root alone. Both shapes list a parent before its children, and the
// text keeps that order.
struct RigBone
{
    const char* name;
    const char* parent;
    double x;
    double y;
    double length;
};

// Channels run from 0 to 1. Shading may push one above 1, and RigFillEllipse clamps it.
struct RigColour
{
    double r, g, b;
};

// A key of a bone track: time and one or two values.
struct RigKey
{
    // In a "turns" track a is the angle in degrees and b is not written; in a "moves" track a and
    // b are x and y before the shape's scale.
    double t;
    double a;
    double b;
};

// The kind is written as the track's key in the skeleton text, and whatever is not "turns" gets
// its keys written as x and y.
struct RigTrack
{
    const char* bone;
    const char* kind; // "turns" or "moves"
    std::vector<RigKey> keys;
};

// The name must also be in the shape's events list, which is what the skeleton text declares.
struct RigEventKey
{
    double t;
    const char* name;
};

struct RigMotion
{
    const char* name;
    std::vector<RigTrack> tracks;
    std::vector<RigEventKey> events;
};

// A pair has a direction: "hit" to "death_walk" says nothing of the way back. The character's
// idle, run and walk therefore need six entries, one for each ordered pair.
struct RigCrossfade
{
    const char* from;
    const char* to;
    double seconds;
};

// Positions, lengths and part sizes are unscaled here, and the text writers multiply them by
// scale. The width and height are written as they stand, so a shape must scale those itself.
struct RigShape
{
    std::string name;
    double scale;
    std::vector<RigBone> bones;
    std::vector<RigSlot> slots;
    std::vector<RigPart> parts;
    // The attachment sets after the base set, each with its colour; the base set draws as the
    // first of them.
    std::vector<std::pair<std::string, RigColour>> sets;
    std::vector<RigMotion> motions;
    std::vector<const char*> events;
    // The crossfades between motions of one track: from, to, seconds.
    std::vector<RigCrossfade> crossfades;
    double width;
    double height;
};

// Six significant digits hide floating-point residue, so 50 * 1.1 is written as 55. Values nearer
// to zero than 1e-9 become a plain 0, which also rules out "-0".
std::string RigNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", std::fabs(value) < 1e-9 ? 0.0 : value);
    return text;
}

// Nothing is escaped, so the text must hold no quote or backslash. Both the skeleton text and the
// asset description use it.
std::string RigQuoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The character: legs on the root, a body with a head and an arm, and a blink slot on the
// head that shows nothing at rest.
RigShape RigCharacterShape()
{
    RigShape rig;
    rig.name = "Character";
    rig.scale = 1;
    rig.bones = {{"root", nullptr, 0, 0, 0},     {"hip", "root", 0, 50, 10}, {"body", "hip", 0, 0, 60},
                 {"head", "body", 0, 70, 40},    {"arm", "body", 0, 55, 45}, {"leg_back", "hip", -10, 0, 50},
                 {"leg_front", "hip", 10, 0, 50}};
    // Both leg slots show the one "leg" part, so each look needs only four pieces for its five
    // visible slots.
    rig.slots = {{"leg_back", "leg_back", "leg", 0, -22},   {"body", "body", "body", 0, 35},
                 {"leg_front", "leg_front", "leg", 0, -22}, {"head", "head", "head", 0, 22},
                 {"blink", "head", nullptr, 0, 26},         {"arm", "arm", "arm", 18, -12}};
    rig.parts = {
        {"body", 60, 80, false}, {"head", 56, 56, true}, {"arm", 20, 50, false}, {"leg", 22, 50, false}};
    // The order matters: the first entry also supplies the pictures of the base set.
    rig.sets = {{"look1", {0.25, 0.55, 0.95}},
                {"look2", {0.2, 0.75, 0.35}},
                {"look3", {0.95, 0.6, 0.15}},
                {"look4", {0.75, 0.25, 0.85}},
                {"look5", {0.95, 0.85, 0.2}}};
    rig.events = {"cue", "skill_b", "step"};
    // The legs swing in opposite phase. Each list ends on the value it starts with, so going round
    // again causes no jump.
    const std::vector<RigKey> swing = {{0, 25, 0}, {0.15, -25, 0}, {0.3, 25, 0}};
    const std::vector<RigKey> counter = {{0, -25, 0}, {0.15, 25, 0}, {0.3, -25, 0}};
    // Key times are in seconds and rise within a track. In "run" the step events fall at 0.075 and
    // 0.225, the same moments as the hip's two high points.
    rig.motions = {
        {"idle",
         {{"body", "moves", {{0, 0, 0}, {0.5, 0, -3}, {1, 0, 0}}},
          {"arm", "turns", {{0, 0, 0}, {0.5, 6, 0}, {1, 0, 0}}}},
         {}},
        {"run",
         {{"leg_back", "turns", swing},
          {"leg_front", "turns", counter},
          {"arm", "turns", swing},
          {"hip", "moves", {{0, 0, 0}, {0.075, 0, 6}, {0.15, 0, 0}, {0.225, 0, 6}, {0.3, 0, 0}}}},
         {{0.075, "step"}, {0.225, "step"}}},
        {"walk",
         {{"leg_back", "turns", {{0, 15, 0}, {0.3, -15, 0}, {0.6, 15, 0}}},
          {"leg_front", "turns", {{0, -15, 0}, {0.3, 15, 0}, {0.6, -15, 0}}}},
         {{0.15, "step"}, {0.45, "step"}}},
        {"intro",
         {{"hip", "moves", {{0, -200, 0}, {0.8, 0, 0}}},
          {"arm", "turns", {{0, 0, 0}, {0.4, 90, 0}, {0.8, 0, 0}}}},
         {{0.4, "cue"}}},
        {"skill_a",
         {{"arm", "turns", {{0, 0, 0}, {0.2, 150, 0}, {0.6, -40, 0}, {0.8, 0, 0}}}},
         {{0.2, "cue"}}},
        {"skill_b",
         {{"body", "turns", {{0, 0, 0}, {0.3, -15, 0}, {0.6, 10, 0}, {1, 0, 0}}},
          {"arm", "turns", {{0, 0, 0}, {0.5, 170, 0}, {1, 0, 0}}}},
         {{0.5, "skill_b"}}},
        {"end",
         {{"arm", "turns", {{0, 0, 0}, {0.5, 160, 0}, {1, 160, 0}, {1.5, 0, 0}}},
          {"hip", "moves", {{0, 0, 0}, {0.5, 0, 30}, {1, 0, 0}, {1.5, 0, 0}}}},
         {}},
    };
    // The body's motions on track 0 blend into each other; the one-shots of track 1 start cut.
    for (const char* from : {"idle", "run", "walk"})
        for (const char* to : {"idle", "run", "walk"})
            if (std::string(from) != to)
                rig.crossfades.push_back({from, to, 0.2});
    // Unscaled, which is right only while this shape's scale is 1; the monsters multiply theirs.
    rig.width = 120;
    rig.height = 200;
    return rig;
}

// A monster kind: a body with a head and two limbs; its three skins in shades of the
// kind's colour.
RigShape RigMonsterShape(int kind)
{
    // The walking kinds' colours, again from the first past the fourth; the boss's.
    static const RigColour kKinds[] = {
        {0.3, 0.8, 0.3}, {0.55, 0.35, 0.75}, {0.6, 0.55, 0.45}, {0.75, 0.75, 0.85}};
    static const RigColour kBoss = {0.85, 0.2, 0.2};
    // The kind indexes the names table unchecked, so it must be a valid kind.
    const GameKinds& kinds = GameKindTable();
    const bool boss = kind == kinds.BossKind();
    RigShape rig;
    rig.name = kinds.names[kind];
    // Each later walking kind is a tenth larger: kind 0 has scale 1, kind 3 has 1.3. The boss is
    // 1.6 whatever its number.
    rig.scale = boss ? 1.6 : 1.0 + 0.1 * kind;
    rig.bones = {{"root", nullptr, 0, 0, 0},
                 {"body", "root", 0, 40, 50},
                 {"head", "body", -10, 45, 30},
                 {"limb_back", "body", 15, -20, 30},
                 {"limb_front", "body", -15, -20, 30}};
    rig.slots = {{"limb_back", "limb_back", "limb", 0, -12},
                 {"body", "body", "body", 0, 10},
                 {"head", "head", "head", 0, 10},
                 {"limb_front", "limb_front", "limb", 0, -12}};
    rig.parts = {{"body", 80, 70, false}, {"head", 50, 44, true}, {"limb", 18, 36, false}};
    // Kind 5, if it is not the boss, takes colour 5 % 4 = 1, the same as kind 1; the two still
    // differ in scale.
    const RigColour c = boss ? kBoss : kKinds[kind % 4];
    for (int skin = 0; skin < 3; ++skin)
    {
        // The skins get darker in turn: 1, 0.75 and 0.5 of the kind's colour.
        const double shade = 1.0 - 0.25 * skin;
        rig.sets.push_back({"skin_" + std::to_string(skin), {c.r * shade, c.g * shade, c.b * shade}});
    }
    rig.motions = {
        {"idle",
         {{"limb_back", "turns", {{0, 20, 0}, {0.25, -20, 0}, {0.5, 20, 0}}},
          {"limb_front", "turns", {{0, -20, 0}, {0.25, 20, 0}, {0.5, -20, 0}}},
          {"body", "moves", {{0, 0, 0}, {0.125, 0, 5}, {0.25, 0, 0}, {0.375, 0, 5}, {0.5, 0, 0}}}},
         {}},
        {"hit",
         {{"body", "turns", {{0, 0, 0}, {0.1, -20, 0}, {0.3, 0, 0}}},
          {"head", "turns", {{0, 0, 0}, {0.1, -15, 0}, {0.3, 0, 0}}}},
         {}},
        {"death_walk",
         {{"body", "turns", {{0, 0, 0}, {0.4, 10, 0}, {0.8, 90, 0}}},
          {"head", "turns", {{0, 0, 0}, {0.8, 30, 0}}}},
         {}},
        {"death_tumble",
         {{"body", "turns", {{0, 0, 0}, {0.6, -360, 0}}},
          {"head", "turns", {{0, 0, 0}, {0.3, 20, 0}, {0.6, 0, 0}}}},
         {}},
    };
    // A hit cut short by the death blends into it.
    rig.crossfades = {{"hit", "death_walk", 0.1}, {"hit", "death_tumble", 0.1}};
    // Scaled here because the size is written out as is: the boss comes to 160 by 192.
    rig.width = 100 * rig.scale;
    rig.height = 120 * rig.scale;
    return rig;
}

// Actor 0 is the character and actor n is monster kind n - 1. There is no range check, so callers
// must pass 0 to RigActorCount() - 1.
RigShape RigShapeOf(int actor)
{
    return actor == 0 ? RigCharacterShape() : RigMonsterShape(actor - 1);
}

// The position is the top-left corner in a page whose rows run top-down. It stays 0, 0 until
// RigPackPieces sets it.
struct RigPiece
{
    std::string name;
    int x, y, width, height;
};

// Paints the largest ellipse that fits the piece. Pixels outside it are not touched, so the page
// must start out transparent, and the piece must already lie within the page since nothing is
// clipped.
void RigFillEllipse(std::vector<uint8_t>& pixels, int pageWidth, const RigPiece& piece,
                    const RigColour& colour, bool eyes)
{
    const double cx = piece.width / 2.0, cy = piece.height / 2.0;
    for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width; ++x)
        {
            // Samples the pixel's centre and divides by the radii, so d is 0 in the middle and 1
            // on the rim. Rows run downwards, so a negative dy is the upper half.
            const double dx = (x + 0.5 - cx) / cx, dy = (y + 0.5 - cy) / cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Distance from the rim in pixels, roughly.
            const double rim = (1.0 - d) * std::min(cx, cy);
            if (rim <= 0)
                continue;
            // The outermost pixel fades to smooth the edge: a rim distance of 0.4 gives alpha 0.4,
            // stored as 102.
            const double alpha = std::min(1.0, rim);
            // A darker outline two pixels wide and a lighter upper half.
            double shade = rim < 2.5 ? 0.55 : (dy < -0.2 ? 1.1 : 1.0);
            if (eyes)
            {
                // Two upright ellipses, mirrored about the middle and a little above it. On the 56
                // by 56 head they are centred 10.08 pixels to either side, at row 22.4, with radii
                // 4.48 and 6.16.
                for (int side = -1; side <= 1; side += 2)
                {
                    const double ex = (x + 0.5 - (cx + side * piece.width * 0.18)) / (piece.width * 0.08);
                    const double ey = (y + 0.5 - cy * 0.8) / (piece.height * 0.11);
                    if (ex * ex + ey * ey < 1)
                        shade = 0.1;
                }
            }
            uint8_t* p = &pixels[(static_cast<size_t>(piece.y + y) * pageWidth + piece.x + x) * 4];
            // The clamp below matters for the lighter half: a channel of 0.95 times 1.1 is 1.045,
            // which would round to 266 and wrap to 10 in a byte.
            const double channels[3] = {colour.r, colour.g, colour.b};
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::lround(255 * std::min(1.0, channels[c] * shade)));
            // Colour is stored without being multiplied by alpha, so a faded edge pixel keeps its
            // full colour.
            p[3] = static_cast<uint8_t>(std::lround(255 * alpha));
        }
}

// Lays the pieces out in rows, left to right, on a page kRigPageWidth wide; answers the height
// used, a power of two.
int RigPackPieces(std::vector<RigPiece>& pieces)
{
    // Pieces keep their order and a row is as tall as its tallest piece. A piece may be at most
    // 508 wide, the page less the padding on both sides.
    int x = kRigPagePad, y = kRigPagePad, row = 0;
    for (RigPiece& piece : pieces)
    {
        // One look of the character takes 166 pixels, so after three looks x is 500. The fourth
        // look's body would need 500 + 60 + 2 = 562, so it starts a new row at y = 2 + 80 + 2 =
        // 84.
        if (x + piece.width + kRigPagePad > kRigPageWidth)
        {
            x = kRigPagePad;
            y += row + kRigPagePad;
            row = 0;
        }
        piece.x = x;
        piece.y = y;
        x += piece.width + kRigPagePad;
        row = std::max(row, piece.height);
    }
    // The last row has not been added to y yet, so its height is counted here along with the
    // bottom padding.
    const int used = y + row + kRigPagePad;
    // Doubles from 64 until everything fits: 64 used pixels stay at 64, while 65 need 128.
    int height = 64;
    while (height < used)
        height *= 2;
    return height;
}

// Used both for the pieces in the atlas and for the images named by the sets. A set finds its
// picture only because the two spellings agree.
std::string RigPieceName(const std::string& set, const std::string& part)
{
    return set + "/" + part;
}

// The pieces of one actor: every part in every set's colour, and the character's blink.
void AddRigPieces(int actor, std::vector<RigPiece>& pieces, std::vector<std::pair<RigColour, bool>>& looks)
{
    // Pieces and looks grow in step, and entry i of one belongs to entry i of the other when the
    // page is painted.
    const RigShape shape = RigShapeOf(actor);
    for (const auto& [set, colour] : shape.sets)
        for (const RigPart& part : shape.parts)
        {
            pieces.push_back({RigPieceName(set, part.name), 0, 0, part.width, part.height});
            looks.push_back({colour, part.eyes});
        }
    if (actor == 0)
    {
        // One blink serves all five looks, so its name has no set in front. Its 40 by 12 size is
        // repeated in AppendRigSets and must change in both places.
        pieces.push_back({"blink", 0, 0, 40, 12});
        looks.push_back({{0.15, 0.1, 0.1}, false});
    }
}
// The atlas text: the shared page, the actor's pieces unrotated and untrimmed.
std::string RigAtlasText(const GameRig& rig, const std::vector<RigPiece>& pieces)
{
    std::string atlas = std::string(kRigPageName) + ".png\nsize: " + std::to_string(rig.pageWidth) + "," +
                        std::to_string(rig.pageHeight) +
                        "\nformat: Rgba8\nfilter: Linear,Linear\nrepeat: none\n";
    for (const RigPiece& piece : pieces)
    {
        // The same size is written as the packed and the original size, with no offset, because
        // pieces are not trimmed.
        const std::string size = std::to_string(piece.width) + ", " + std::to_string(piece.height);
        atlas += piece.name + "\n  rotate: false\n  xy: " + std::to_string(piece.x) + ", " +
                 std::to_string(piece.y) + "\n  size: " + size + "\n  orig: " + size +
                 "\n  offset: 0, 0\n  index: -1\n";
    }
    return atlas;
}

// The skeleton text's bones and slots (scaled), up to the end of the slots' list.
void AppendRigBonesAndSlots(std::string& json, const RigShape& shape)
{
    // The scale goes straight into the numbers, so the text has no scale entry of its own.
    const double s = shape.scale;
    for (size_t i = 0; i < shape.bones.size(); ++i)
    {
        const RigBone& bone = shape.bones[i];
        json += "  { \"name\": " + RigQuoted(bone.name);
        if (bone.parent != nullptr)
            json += ", \"parent\": " + RigQuoted(bone.parent);
        json += ", \"x\": " + RigNumber(bone.x * s) + ", \"y\": " + RigNumber(bone.y * s) +
                ", \"length\": " + RigNumber(bone.length * s) + " }" +
                (i + 1 < shape.bones.size() ? ",\n" : "\n");
    }
    // Closes the bones list that BuildGameRig opened. The slots list opened here is in turn closed
    // by BuildGameRig.
    json += "],\n\"slots\": [\n";
    for (size_t i = 0; i < shape.slots.size(); ++i)
    {
        const RigSlot& slot = shape.slots[i];
        json += "  { \"name\": " + RigQuoted(slot.slot) + ", \"bone\": " + RigQuoted(slot.bone);
        if (slot.part != nullptr)
            json += ", \"show\": " + RigQuoted(slot.part);
        json += std::string(" }") + (i + 1 < shape.slots.size() ? ",\n" : "\n");
    }
}

// The skeleton text's attachment sets.
void AppendRigSets(std::string& json, const RigShape& shape)
{
    const double s = shape.scale;
    // The base set draws as the first look; each set names one attachment per slot.
    std::vector<std::pair<std::string, std::string>> sets = {{"base", shape.sets[0].first}};
    for (const auto& set : shape.sets)
        sets.push_back({set.first, set.first});
    for (size_t i = 0; i < sets.size(); ++i)
    {
        json += "  " + RigQuoted(sets[i].first) + ": {\n";
        bool first = true;
        for (const RigSlot& slot : shape.slots)
        {
            const bool blinkSlot = slot.part == nullptr;
            // The blink attachment is written into the base set alone.
            if (blinkSlot && i != 0)
                continue;
            const std::string key = blinkSlot ? "blink" : slot.part;
            // The blink's size; for other slots the loop below replaces it with the size of the
            // matching part.
            int width = 40, height = 12;
            for (const RigPart& part : shape.parts)
                if (!blinkSlot && key == part.name)
                {
                    width = part.width;
                    height = part.height;
                }
            const std::string image = blinkSlot ? "blink" : RigPieceName(sets[i].second, key);
            // The quad is scaled but the picture is not: the boss's body is drawn 80 by 70 on the
            // page and shown at 128 by 112.
            json += std::string(first ? "" : ",\n") + "    " + RigQuoted(slot.slot) + ": { " +
                    RigQuoted(key) + ": { \"image\": " + RigQuoted(image) +
                    ", \"x\": " + RigNumber(slot.x * s) + ", \"y\": " + RigNumber(slot.y * s) +
                    ", \"width\": " + RigNumber(width * s) + ", \"height\": " + RigNumber(height * s) +
                    " } }";
            // A flag rather than the index decides the comma, because a skipped slot would
            // otherwise upset the separators.
            first = false;
        }
        json += std::string("\n  }") + (i + 1 < sets.size() ? ",\n" : "\n");
    }
}

// The skeleton text's events and motions.
void AppendRigMotions(std::string& json, const RigShape& shape)
{
    const double s = shape.scale;
    // The monsters declare no events, so their text has no events section.
    if (!shape.events.empty())
    {
        json += "\"events\": {";
        for (size_t i = 0; i < shape.events.size(); ++i)
            json += std::string(i == 0 ? " " : ", ") + RigQuoted(shape.events[i]) + ": {}";
        json += " },\n";
    }
    json += "\"motions\": {\n";
    for (size_t m = 0; m < shape.motions.size(); ++m)
    {
        const RigMotion& motion = shape.motions[m];
        json += "  " + RigQuoted(motion.name) + ": {\n    \"bones\": {";
        // One entry per bone, its tracks together.
        std::vector<std::string> bones;
        // Collects the bone names in order of first appearance, since a name repeated as a key in
        // one JSON object would not reliably keep both entries.
        for (const RigTrack& track : motion.tracks)
            if (std::find(bones.begin(), bones.end(), track.bone) == bones.end())
                bones.push_back(track.bone);
        for (size_t b = 0; b < bones.size(); ++b)
        {
            json += std::string(b == 0 ? "\n" : ",\n") + "      " + RigQuoted(bones[b]) + ": {";
            bool firstTrack = true;
            for (const RigTrack& track : motion.tracks)
            {
                if (bones[b] != track.bone)
                    continue;
                // Angles are the same at any size, but moves grow with the actor: the monsters' 5
                // unit bob becomes 8 for the boss.
                const bool turns = std::string(track.kind) == "turns";
                json += std::string(firstTrack ? " " : ", ") + RigQuoted(track.kind) + ": [";
                for (size_t k = 0; k < track.keys.size(); ++k)
                {
                    const RigKey& key = track.keys[k];
                    json += std::string(k == 0 ? "" : ", ") + "{ \"t\": " + RigNumber(key.t);
                    json += turns ? ", \"degrees\": " + RigNumber(key.a)
                                  : ", \"x\": " + RigNumber(key.a * s) + ", \"y\": " + RigNumber(key.b * s);
                    json += " }";
                }
                json += "]";
                firstTrack = false;
            }
            json += " }";
        }
        json += "\n    }";
        if (!motion.events.empty())
        {
            json += ",\n    \"events\": [";
            for (size_t e = 0; e < motion.events.size(); ++e)
                json += std::string(e == 0 ? "" : ", ") + "{ \"t\": " + RigNumber(motion.events[e].t) +
                        ", \"name\": " + RigQuoted(motion.events[e].name) + " }";
            json += "]";
        }
        json += std::string("\n  }") + (m + 1 < shape.motions.size() ? ",\n" : "\n");
    }
}
} // namespace

int RigActorCount()
{
    return 1 + static_cast<int>(GameKindTable().names.size());
}

// Draws the whole page on each call, whichever actor is asked for. Page size and pixels therefore
// match between actors, and only the name and the two texts differ.
GameRig BuildGameRig(int actor)
{
    const RigShape shape = RigShapeOf(actor);
    GameRig rig;
    rig.name = shape.name;

    // Every actor's pieces on the one page, so that all actors draw with one material and the
    // battle's rigs batch whatever their kind; this actor's are [first, last).
    std::vector<RigPiece> pieces;
    std::vector<std::pair<RigColour, bool>> looks;
    // The character adds 5 * 4 + 1 = 21 pieces and each monster 3 * 3 = 9, so actor 1 owns the
    // range from 21 up to 30.
    size_t first = 0, last = 0;
    for (int other = 0; other < RigActorCount(); ++other)
    {
        if (other == actor)
            first = pieces.size();
        AddRigPieces(other, pieces, looks);
        if (other == actor)
            last = pieces.size();
    }
    rig.pageWidth = kRigPageWidth;
    rig.pageHeight = RigPackPieces(pieces);
    // Zero bytes make the gaps and the corners around the ellipses transparent.
    rig.pagePixels.assign(static_cast<size_t>(rig.pageWidth) * rig.pageHeight * 4, 0);
    for (size_t i = 0; i < pieces.size(); ++i)
        RigFillEllipse(rig.pagePixels, rig.pageWidth, pieces[i], looks[i].first, looks[i].second);
    // Runs after painting, which needs all pieces matched with their looks. The tail goes first,
    // because removing the front would shift the pieces and make last wrong.
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(last), pieces.end());
    pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(first));

    // Needs the page size set above and the list already cut down to this actor's pieces.
    rig.atlasText = RigAtlasText(rig, pieces);

    // The skeleton text.
    std::string json = "{\n\"info\": { \"stamp\": \"" + rig.name +
                       "\", \"revision\": \"1\", \"width\": " + RigNumber(shape.width) +
                       ", \"height\": " + RigNumber(shape.height) + " },\n\"bones\": [\n";
    AppendRigBonesAndSlots(json, shape);
    json += "],\n\"sets\": {\n";
    AppendRigSets(json, shape);
    json += "},\n";
    AppendRigMotions(json, shape);
    // The first brace closes the motions that AppendRigMotions leaves open, the second the whole
    // text.
    json += "}\n}\n";
    rig.skeletonText = json;
    return rig;
}

bool EncodeRigPagePNG(const GameRig& rig, std::string& out)
{
    return EncodeRGBAPNG(rig.pagePixels, rig.pageWidth, rig.pageHeight, false, out);
}

// Appends to files and returns the description that refers to them. The paths in the text must
// equal those put in files.
std::string WriteGameRigAssets(std::vector<std::pair<std::string, std::string>>& files)
{
    std::string text = "# The actors' skeletons: the page texture and material they share, their atlas and\n"
                       "# skeleton assets.\n\n";
    auto line = [&](const std::string& l) { text += l + "\n"; };
    const std::string folder = std::string(kRigFilesFolder) + "/";
    const std::string page = "rig" + std::string(kRigPageName);
    {
        // Any actor would do here, as the page is the same for all of them.
        const GameRig rig = BuildGameRig(0);
        std::string png;
        EncodeRigPagePNG(rig, png);
        // The texture's bytes bottom row first.
        std::string bytes(rig.pagePixels.size(), '\0');
        // Copies whole rows in reverse order: output row 0 is the page's last row. The PNG keeps
        // the top-down order.
        const size_t row = static_cast<size_t>(rig.pageWidth) * 4;
        for (int y = 0; y < rig.pageHeight; ++y)
            std::copy_n(&rig.pagePixels[static_cast<size_t>(rig.pageHeight - 1 - y) * row], row,
                        bytes.begin() + static_cast<std::ptrdiff_t>(y * row));
        files.emplace_back(folder + kRigPageName + ".png", png);
        files.emplace_back(folder + kRigPageName + ".rgba", bytes);

        line("object Texture2D " + page + "Page");
        line("    m_Name = " + RigQuoted(kRigPageName));
        line("    m_Width = " + std::to_string(rig.pageWidth));
        line("    m_Height = " + std::to_string(rig.pageHeight));
        line("    m_CompleteImageSize = " + std::to_string(bytes.size()));
        line("    m_TextureFormat = 4");
        line("    m_ImageCount = 1");
        line("    m_TextureDimension = 2");
        line("    \"image data\" = file " + RigQuoted(folder + kRigPageName + ".rgba"));
        line("");
        line("object Material " + page + "Material");
        line("    m_Name = " + RigQuoted(kRigPageName));
        line(std::string("    m_Shader = ") + kRigPageShader);
        line(
            "    m_SavedProperties.m_TexEnvs = [{ first = { name = \"_MainTex\" }, second = { m_Texture = &" +
            page + "Page, m_Scale = { x = 1, y = 1 } } }]");
        line("");
    }
    for (int actor = 0; actor < RigActorCount(); ++actor)
    {
        const GameRig rig = BuildGameRig(actor);
        // WithRigSkeleton rebuilds this label to refer to the skeleton asset, so the prefix and
        // the endings must stay the same in both.
        const std::string label = "rig" + rig.name;
        files.emplace_back(folder + rig.name + ".json", rig.skeletonText);
        files.emplace_back(folder + rig.name + ".atlas", rig.atlasText);

        line("object TextAsset " + label + "AtlasText");
        line("    m_Name = " + RigQuoted(rig.name + ".atlas"));
        line("    m_Script = file " + RigQuoted(folder + rig.name + ".atlas"));
        line("");
        line("object TextAsset " + label + "SkeletonText");
        line("    m_Name = " + RigQuoted(rig.name + ".json"));
        line("    m_Script = file " + RigQuoted(folder + rig.name + ".json"));
        line("");
        line("object MonoBehaviour " + label + "Atlas");
        line("    m_Name = " + RigQuoted(rig.name + "Atlas"));
        line("    m_Enabled = 1");
        line("    m_Script = &\"mainData\":scriptRigAtlasAsset");
        line("    atlasText = &" + label + "AtlasText");
        line("    pageMaterials = [&" + page + "Material]");
        line("");
        line("object MonoBehaviour " + label + "Skeleton");
        line("    m_Name = " + RigQuoted(rig.name + "Skeleton"));
        line("    m_Enabled = 1");
        line("    m_Script = &\"mainData\":scriptRigSkeletonAsset");
        line("    atlasAsset = &" + label + "Atlas");
        line("    skeletonText = &" + label + "SkeletonText");
        const RigShape shape = RigShapeOf(actor);
        // Three parallel lists: entry i of each describes one crossfade. The separator is picked
        // before anything is appended, so the first entry goes without a comma in all three.
        std::string from, to, seconds;
        for (const RigCrossfade& fade : shape.crossfades)
        {
            const char* comma = from.empty() ? "" : ", ";
            from += comma + RigQuoted(fade.from);
            to += comma + RigQuoted(fade.to);
            seconds += comma + RigNumber(fade.seconds);
        }
        line("    mixFrom = [" + from + "]");
        line("    mixTo = [" + to + "]");
        line("    mixDurations = [" + seconds + "]");
        line("");
    }
    return text;
}

void RigActorSize(int actor, double& width, double& height)
{
    // Cleared first so that a bad actor number leaves 0 by 0 and never reaches RigShapeOf, which
    // does not check it.
    width = height = 0;
    if (actor < 0 || actor >= RigActorCount())
        return;
    const RigShape shape = RigShapeOf(actor);
    width = shape.width;
    height = shape.height;
}

std::vector<Node> WithRigSkeleton(std::vector<Node> nodes, int actor)
{
    // Without a root there is nothing to attach to, and the insertion at position 1 needs at least
    // one node.
    if (nodes.empty() || actor < 0 || actor >= RigActorCount())
        return nodes;
    // Children name their parents by index: the skeleton's object goes in as node 1, so the
    // root's first child, and the later nodes' parents move up by one.
    for (size_t i = 1; i < nodes.size(); ++i)
        if (nodes[i].parent >= 1)
            ++nodes[i].parent;
    // Parent 0 is the root, whose index does not move. Its children keep parent 0 too, while a
    // node with parent 2 now has parent 3.
    Node skeleton = MakeNode("Skeleton", 0);
    Component filter;
    filter.classID = kRigMeshFilterClassID;
    Component renderer;
    renderer.classID = kRigMeshRendererClassID;
    renderer.nativeFields = {"m_Enabled = true"};
    const std::string label = "rig" + RigShapeOf(actor).name;
    // "base" is the set that AppendRigSets writes ahead of the looks, so it exists for every
    // actor.
    skeleton.components = {filter, renderer,
                           GameBehaviour("SkeletonAnimation", {"setupAsset = &" + label + "Skeleton",
                                                               std::string("startSkinName = \"base\"")})};
    // Inserted only after the parents were renumbered, so the indices again match the nodes'
    // places in the list.
    nodes.insert(nodes.begin() + 1, skeleton);
    return nodes;
}
} // namespace gamedata
