/*
 * Adds the physics, layers, child objects and script fields that turn a prefab's node list into an
 * actor, and writes the ground shadow's texture and sprite as description text. WithActorParts
 * appends its nodes to the list and names them by index in reference strings, so a node's place in
 * the vector and a component's place in its node are part of the output. The renderers on the
 * ground children refer to the shadow sprite by the label that WriteActorShadowAssets gives it, so
 * the two outputs depend on each other. The pixels, the quad and the ground child's scale come
 * from the same two shadow size constants.
 */
#include "Tools/GameData/GameActors.h"

#include "Tools/GameData/GameSkeletons.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace gamedata
{
namespace
{
constexpr int kActorSpriteRendererClassID = 212;
constexpr int kShadowWidth = 64;
constexpr int kShadowHeight = 16;
constexpr const char* kShadowSprite = "actorShadow";
constexpr const char* kDefaultSpriteMaterial = "&\"Library/vexel default resources\":10754";

// Nine significant digits are enough for a float to survive the trip through text, and whole
// values carry no decimal point: 32.0 becomes "32".
std::string ActorNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A soft dark ellipse, darkest in the middle; bottom row first.
std::string ActorShadowBytes()
{
    // The zero fill leaves red, green and blue black, so the loop writes nothing but alpha. The
    // buffer is 64 * 16 * 4 = 4096 bytes.
    std::string bytes(static_cast<size_t>(kShadowWidth * kShadowHeight * 4), '\0');
    for (int y = 0; y < kShadowHeight; ++y)
        for (int x = 0; x < kShadowWidth; ++x)
        {
            // Pixel centres are mapped to -1..1 on both axes, so the ellipse fills the texture: x
            // = 0 gives (0.5 - 32) / 32 = -0.984 and x = 63 gives 0.984.
            const double dx = (x + 0.5 - kShadowWidth / 2.0) / (kShadowWidth / 2.0);
            const double dy = (y + 0.5 - kShadowHeight / 2.0) / (kShadowHeight / 2.0);
            const double d = std::sqrt(dx * dx + dy * dy);
            // Alpha falls with the square of the distance and meets zero at the rim without a
            // step. The four middle pixels get 114 of 255, and the corners, where d is above 1,
            // stay clear.
            const double alpha = d < 1 ? 0.45 * (1 - d * d) : 0.0;
            const size_t at = (static_cast<size_t>(y) * kShadowWidth + static_cast<size_t>(x)) * 4;
            bytes[at + 3] = static_cast<char>(static_cast<uint8_t>(std::lround(255 * alpha)));
        }
    return bytes;
}

// A null sprite leaves m_Sprite out of the description; the overlays are made this way.
Component ActorSpriteRenderer(const char* sprite)
{
    Component renderer;
    renderer.classID = kActorSpriteRendererClassID;
    renderer.nativeFields = {"m_Enabled = true",
                             std::string("m_Materials = [") + kDefaultSpriteMaterial + "]"};
    if (sprite != nullptr)
        renderer.nativeFields.push_back(std::string("m_Sprite = &") + sprite);
    return renderer;
}

// The shadow under the feet, as wide as the actor, drawn just behind it.
Node ActorGroundChild(double width)
{
    // The sprite is 64 units wide at scale 1, so an actor 160 wide gets a scale of 2.25 and a
    // shadow of 144 units, nine tenths of its width. The positive z puts it behind the body,
    // opposite to the overlays' -0.01.
    Node ground = MakeNode(kGroundChildName, 0);
    ground.position[2] = 0.01;
    ground.scale[0] = ground.scale[1] = width * 0.9 / kShadowWidth;
    ground.components.push_back(ActorSpriteRenderer(kShadowSprite));
    return ground;
}

// Label "Hero" and node 3 give "&HeroN3".
std::string ActorRef(const std::string& label, size_t node)
{
    return "&" + label + "N" + std::to_string(node);
}

// Extends the node's reference with the component's index: "Hero", node 0, component 1 give
// "&HeroN0C1". An insertion before that component makes the string name another one.
std::string ActorComponentRef(const std::string& label, size_t node, size_t component)
{
    return ActorRef(label, node) + "C" + std::to_string(component);
}
} // namespace

const char* ActorNativeClassName(int classID)
{
    switch (classID)
    {
    case kRigidbody2DClassID:
        return "Rigidbody2D";
    case kCircleCollider2DClassID:
        return "CircleCollider2D";
    case kBoxCollider2DClassID:
        return "BoxCollider2D";
    default:
        return nullptr;
    }
}

std::string WriteActorShadowAssets(std::vector<std::pair<std::string, std::string>>& files)
{
    // The image size in the text is taken from these same bytes, so the description and the file
    // agree when the shadow's size changes.
    const std::string bytes = ActorShadowBytes();
    files.emplace_back(kGroundShadowFile, bytes);
    const std::string w = std::to_string(kShadowWidth);
    const std::string h = std::to_string(kShadowHeight);
    const std::string hw = ActorNumber(kShadowWidth / 2.0);
    const std::string hh = ActorNumber(kShadowHeight / 2.0);
    std::string text = "# The actors' ground shadow.\n";
    text += "object Texture2D actorShadowTexture\n    m_Name = \"actorShadow\"\n";
    text += "    m_Width = " + w + "\n    m_Height = " + h + "\n";
    text += "    m_CompleteImageSize = " + std::to_string(bytes.size()) + "\n";
    text += "    m_TextureFormat = 4\n    m_ImageCount = 1\n    m_TextureDimension = 2\n";
    text += std::string("    \"image data\" = file \"") + kGroundShadowFile + "\"\n\n";
    text += std::string("object Sprite ") + kShadowSprite + "\n    m_Name = \"actorShadow\"\n";
    text += "    m_Rect = { x = 0, y = 0, width = " + w + ", height = " + h + " }\n";
    text += "    m_PixelsToUnits = 1\n";
    text += "    m_RD = { texture = &actorShadowTexture,\n";
    // The vertices run bottom left, bottom right, top left, top right around a centred pivot, x
    // from -32 to 32 and y from -8 to 8. The minus signs are written in the text, so hw and hh
    // must be positive.
    text += "             vertices = [{ pos = { x = -" + hw + ", y = -" + hh +
            ", z = 0 } }, { pos = { x = " + hw + ", y = -" + hh + ", z = 0 } }, { pos = { x = -" + hw +
            ", y = " + hh + ", z = 0 } }, { pos = { x = " + hw + ", y = " + hh + ", z = 0 } }],\n";
    // Both triangles, 0-2-1 and 2-3-1, wind clockwise with y up and share the edge from 1 to 2.
    text += "             indices = [0, 2, 1, 2, 3, 1],\n";
    text += "             textureRect = { x = 0, y = 0, width = " + w + ", height = " + h + " },\n";
    text += "             settingsRaw = 128,\n";
    text += "             uvTransform = { x = 1, y = " + hw + ", z = 1, w = " + hh + " } }\n\n";
    return text;
}

std::vector<Node> WithActorParts(std::vector<Node> nodes, int actor, const std::string& label)
{
    // An empty list or an actor number outside the rig's range comes back unchanged, which also
    // protects nodes[0] below.
    if (nodes.empty() || actor < 0 || actor >= RigActorCount())
        return nodes;
    double width = 0;
    double height = 0;
    RigActorSize(actor, width, height);
    // This reference is good only until the first push_back on nodes, which may move the elements;
    // later code goes back to nodes[0].
    Node& root = nodes[0];
    const bool character = actor == 0;
    root.layer = character ? kCharacterLayer : kMonsterLayer;

    // The root's own components go before its behaviour: the body first, so the collider
    // made after it is attached to it.
    std::vector<Component> physics;
    if (character)
    {
        // Kinematic: the behaviour places it, and a sensor on a kinematic body meets the
        // monsters' static boxes.
        Component body;
        body.classID = kRigidbody2DClassID;
        body.nativeFields = {"m_IsKinematic = true", "m_GravityScale = 0", "m_FixedAngle = true"};
        Component circle;
        circle.classID = kCircleCollider2DClassID;
        circle.nativeFields = {"m_Enabled = 1", "m_IsTrigger = true",
                               "m_Radius = " + ActorNumber(kCharacterTriggerRadius),
                               "m_Center = { x = 0, y = " + ActorNumber(height / 2) + " }"};
        // The order also fixes the indices: the body becomes component 0 and the circle component
        // 1, which the trigger field below relies on.
        physics = {body, circle};
    }
    else
    {
        // The centre at half the height puts the box's bottom edge on the root's origin: a height
        // of 200 gives a centre of 100 and a box from 0 to 200.
        Component box;
        box.classID = kBoxCollider2DClassID;
        box.nativeFields = {"m_Enabled = 1",
                            "m_Size = { x = " + ActorNumber(width) + ", y = " + ActorNumber(height) + " }",
                            "m_Center = { x = 0, y = " + ActorNumber(height / 2) + " }"};
        physics = {box};
    }
    // Inserting at the front shifts the components already there, so the behaviour is looked up
    // after this and not before.
    root.components.insert(root.components.begin(), physics.begin(), physics.end());

    // The head's anchor: where hits and effects meet the actor.
    const size_t anchor = nodes.size();
    // The index is taken before the push, so it is the new node's own: with two nodes in the list,
    // the anchor is 2 and the ground 3.
    nodes.push_back(MakeNode(kAnchorChildName, 0, 0, height));
    const size_t ground = nodes.size();
    nodes.push_back(ActorGroundChild(width));

    // The fields go on the root's behaviour; a root without one keeps the parts only.
    Component* behaviour = nullptr;
    // With several behaviours on the root, the first one gets the fields.
    for (Component& component : nodes[0].components)
        if (component.classID == kBehaviourClassID && behaviour == nullptr)
            behaviour = &component;
    if (behaviour == nullptr)
        return nodes;
    std::vector<std::string>& fields = behaviour->scriptFields;
    // The skeleton's object is the first child (WithRigSkeleton).
    if (nodes.size() > 1)
        for (size_t c = 0; c < nodes[1].components.size(); ++c)
            if (nodes[1].components[c].scriptClass == "SkeletonAnimation")
                fields.push_back("skeletonAnimation = " + ActorComponentRef(label, 1, c));
    fields.push_back("anchorChild = " + ActorRef(label, anchor));
    fields.push_back("groundChild = " + ActorRef(label, ground));
    // Monsters are done here; the overlays and the trigger fields belong to the character alone.
    if (!character)
        return nodes;

    // The flip-book overlays over the body, in front of the skeleton; empty until shown.
    const size_t overlayA = nodes.size();
    for (const char* name : {kOverlayAChildName, kOverlayBChildName})
    {
        Node overlay = MakeNode(name, 0, 0, height / 2);
        overlay.position[2] = -0.01;
        overlay.components.push_back(ActorSpriteRenderer(nullptr));
        nodes.push_back(overlay);
    }
    // The loop pushed the two overlays one after the other, so the second is at overlayA + 1. Each
    // field names the overlay's renderer, component 0, and not the node.
    fields.push_back("overlayA = " + ActorComponentRef(label, overlayA, 0));
    fields.push_back("overlayB = " + ActorComponentRef(label, overlayA + 1, 0));
    fields.push_back("trigger = " + ActorComponentRef(label, 0, 1));
    // The same constant sets the circle's m_Radius, so the script's value and the collider agree.
    fields.push_back("triggerRadius = " + ActorNumber(kCharacterTriggerRadius));
    return nodes;
}
} // namespace gamedata
