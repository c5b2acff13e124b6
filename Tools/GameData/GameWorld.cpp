#include "Tools/GameData/GameWorld.h"

#include "Tools/GameData/GameActors.h"
#include "Tools/GameData/GameKinds.h"
#include "Tools/GameData/GamePrefabParts.h"
#include "Tools/GameData/GameSkeletons.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

namespace gamedata
{
namespace
{
constexpr const char* kGameWorldFile = "GameWorld.assets";
constexpr int kGameMainCameraTag = 5;
constexpr int kSpriteRendererClassID = 212;

// An expanding ring that fades out, one frame per step, in the colour given; the texture's
// bytes bottom row first.
std::string StrikeSheet(const double colour[3])
{
    const int width = kStrikeFrameSize * kStrikeFrameCount;
    const int height = kStrikeFrameSize;
    std::string bytes(static_cast<size_t>(width * height * 4), '\0');
    for (int frame = 0; frame < kStrikeFrameCount; ++frame)
    {
        const double step = (frame + 1.0) / kStrikeFrameCount;
        const double radius = 8 + 22 * step;
        const double fade = 1.0 - 0.6 * step;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < kStrikeFrameSize; ++x)
            {
                const double dx = x + 0.5 - kStrikeFrameSize / 2.0;
                const double dy = y + 0.5 - kStrikeFrameSize / 2.0;
                const double ring = std::fabs(std::sqrt(dx * dx + dy * dy) - radius);
                const double alpha = ring < 5 ? (1.0 - ring / 5) * fade : 0.0;
                const size_t at =
                    (static_cast<size_t>(y) * width + static_cast<size_t>(frame * kStrikeFrameSize + x)) * 4;
                for (int c = 0; c < 3; ++c)
                    bytes[at + c] = static_cast<char>(static_cast<uint8_t>(std::lround(255 * colour[c])));
                bytes[at + 3] = static_cast<char>(static_cast<uint8_t>(std::lround(255 * alpha)));
            }
    }
    return bytes;
}

std::string WorldQuote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string WorldLowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string WorldNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Writes objects of a file: game objects with a transform, each with its behaviours and
// native components, and the script assets their behaviours name.
class WorldObjectWriter
{
public:
    explicit WorldObjectWriter(std::string scriptsFile) : m_ScriptsFile(std::move(scriptsFile)) {}

    void Line(const std::string& text) { m_Text += text + "\n"; }

    // The nodes under a label; the first node is the root. Answers the root's label.
    std::string Write(const std::string& label, const std::vector<Node>& nodes, int tag = 0)
    {
        for (size_t i = 0; i < nodes.size(); ++i)
            WriteNode(label, nodes, i, i == 0 ? tag : 0);
        return label + "N0";
    }

    const std::map<std::string, std::string>& Scripts() const { return m_Scripts; }
    std::string& Text() { return m_Text; }

private:
    void WriteNode(const std::string& prefix, const std::vector<Node>& nodes, size_t index, int tag)
    {
        const Node& node = nodes[index];
        const std::string label = prefix + "N" + std::to_string(index);
        std::string list = "[{ first = " + std::to_string(kTransformClassID) + ", second = &" + label + "T }";
        for (size_t c = 0; c < node.components.size(); ++c)
            list += ", { first = " + std::to_string(node.components[c].classID) + ", second = &" + label +
                    "C" + std::to_string(c) + " }";
        Line("object GameObject " + label);
        Line("    m_Name = " + WorldQuote(node.name));
        if (tag != 0)
            Line("    m_Tag = " + std::to_string(tag));
        if (node.layer != 0)
            Line("    m_Layer = " + std::to_string(node.layer));
        Line(std::string("    m_IsActive = ") + (node.active ? "true" : "false"));
        Line("    m_Component = " + list + "]");
        Line("");
        Line("object Transform " + label + "T");
        Line("    m_GameObject = &" + label);
        Line("    m_LocalPosition = { x = " + WorldNumber(node.position[0]) +
             ", y = " + WorldNumber(node.position[1]) + ", z = " + WorldNumber(node.position[2]) + " }");
        Line("    m_LocalRotation = { x = 0, y = 0, z = 0, w = 1 }");
        Line("    m_LocalScale = { x = " + WorldNumber(node.scale[0]) +
             ", y = " + WorldNumber(node.scale[1]) + ", z = " + WorldNumber(node.scale[2]) + " }");
        if (node.parent >= 0)
            Line("    m_Father = &" + prefix + "N" + std::to_string(node.parent) + "T");
        std::string children;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].parent == static_cast<int>(index))
                children +=
                    std::string(children.empty() ? "" : ", ") + "&" + prefix + "N" + std::to_string(i) + "T";
        if (!children.empty())
            Line("    m_Children = [" + children + "]");
        Line("");
        for (size_t c = 0; c < node.components.size(); ++c)
        {
            const Component& component = node.components[c];
            const std::string componentLabel = label + "C" + std::to_string(c);
            if (component.classID == kBehaviourClassID)
            {
                m_Scripts.emplace(component.scriptClass, component.assembly);
                Line("object MonoBehaviour " + componentLabel);
                Line("    m_GameObject = &" + label);
                Line("    m_Enabled = 1");
                Line("    m_Script = &" + WorldQuote(m_ScriptsFile) + ":script" + component.scriptClass);
                for (const std::string& field : component.scriptFields)
                    Line("    " + field);
            }
            else
            {
                const char* native = component.classID == kCameraClassID           ? "Camera"
                                     : component.classID == kSpriteRendererClassID ? "SpriteRenderer"
                                     : component.classID == 23                     ? "MeshRenderer"
                                     : component.classID == 33                     ? "MeshFilter"
                                                                                   : "BoxCollider";
                if (const char* actorNative = ActorNativeClassName(component.classID))
                    native = actorNative;
                Line("object " + std::string(native) + " " + componentLabel);
                Line("    m_GameObject = &" + label);
                for (const std::string& field : component.nativeFields)
                    Line("    " + field);
            }
            Line("");
        }
    }

    std::string m_ScriptsFile;
    std::string m_Text;
    std::map<std::string, std::string> m_Scripts;
};

std::vector<Node> WorldActor(const std::string& name, const char* className)
{
    Node root = MakeNode(name, -1);
    root.components.push_back(GameBehaviour(className));
    // Prefabs are copied on demand: the pooled copies are switched on when used.
    return {root};
}

// A flipbook: its behaviour shows the frames on the sprite renderer.
std::vector<Node> WorldStrike(const std::string& name, const char* className)
{
    std::vector<Node> nodes = WorldActor(name, className);
    Component renderer;
    renderer.classID = kSpriteRendererClassID;
    renderer.nativeFields = {"m_Enabled = true",
                             "m_Materials = [&\"Library/vexel default resources\":10754]"};
    nodes[0].components.insert(nodes[0].components.begin(), renderer);
    return nodes;
}

// The battle camera: 600 units of screen height at the origin, every layer but the
// interface's, cleared to the sky's colour; its fitter keeps the height at every aspect.
std::vector<Node> WorldCameraRoot()
{
    Node root = MakeNode("CameraRoot", -1);
    Node camera = MakeNode("Main Camera", 0);
    camera.position[2] = -100;
    Component cameraComponent;
    cameraComponent.classID = kCameraClassID;
    cameraComponent.nativeFields = {"m_Enabled = 1",
                                    "m_ClearFlags = 2",
                                    "m_BackGroundColor = { r = 0.45, g = 0.7, b = 0.9, a = 1 }",
                                    "orthographic = true",
                                    "\"orthographic size\" = 300",
                                    "\"near clip plane\" = 0.3",
                                    "\"far clip plane\" = 1000",
                                    "m_Depth = 0",
                                    "m_CullingMask.m_Bits = " + std::to_string(kWorldCullingMask)};
    camera.components.push_back(cameraComponent);
    camera.components.push_back(GameBehaviour("CameraSizeFitter"));
    return {root, camera};
}

using WorldResources = std::vector<std::pair<std::string, std::string>>;

// The balance tables, one text asset each, found as the resources under "Tables/".
void WriteWorldTables(WorldObjectWriter& world, WorldResources& resources)
{
    for (const std::string& table : kTableNames)
    {
        const std::string label = "table" + table;
        world.Line("object TextAsset " + label);
        world.Line("    m_Name = " + WorldQuote(table));
        world.Line("    m_Script = file " +
                   WorldQuote(std::string(kTablesFilesFolder) + "/" + table + ".txt"));
        world.Line("");
        resources.emplace_back(WorldLowerCase("Tables/" + table),
                               "&" + WorldQuote(kGameWorldFile) + ":" + label);
    }
}

// The rig's and the shadows' assets and the prefabs of the actors and the strikes.
void WriteWorldPrefabs(WorldObjectWriter& world, GameWorldDescriptions& out, WorldResources& resources)
{
    auto prefab = [&](const std::string& path, const std::string& label, const std::vector<Node>& nodes)
    {
        resources.emplace_back(WorldLowerCase(path),
                               "&" + WorldQuote(kGameWorldFile) + ":" + world.Write(label, nodes));
    };
    world.Line(WriteGameRigAssets(out.files));
    world.Line(WriteActorShadowAssets(out.files));
    prefab(kCharacterPrefabPath, "character",
           WithActorParts(WithRigSkeleton(WorldActor("Character", "CharacterUnit"), 0), 0, "character"));
    const std::vector<std::string>& kinds = GameKindTable().names;
    for (size_t i = 0; i < kinds.size(); ++i)
        prefab(KindPrefabPath(kinds[i]), "monster" + std::to_string(i),
               WithActorParts(WithRigSkeleton(WorldActor(kinds[i], "MonsterUnit"), static_cast<int>(i) + 1),
                              static_cast<int>(i) + 1, "monster" + std::to_string(i)));
    prefab(kStrikeAPrefabPath, "strikeA", WorldStrike("StrikeA", "StrikeFlipbookA"));
    prefab(kStrikeBPrefabPath, "strikeB", WorldStrike("StrikeB", "StrikeFlipbookB"));
    // Skill B's strikes: the character copies them as it wakes, so they take the skill
    // level's frames then.
    prefab(kBurstPrefabPath, "burst", WorldStrike("Burst", "StrikeFlipbookC"));
}

void WriteStrikeSheets(WorldObjectWriter& world, GameWorldDescriptions& out, WorldResources& resources)
{
    // The strike frames, one sprite each, loaded as the folders' sprites.
    const struct
    {
        const char* folder;
        const char* file;
        const char* prefix;
        double colour[3];
    } sheets[] = {{"Effects/StrikeFramesA", kStrikeFramesAFile, "strike_a", {1.0, 0.85, 0.3}},
                  {"Effects/StrikeFramesB", kStrikeFramesBFile, "strike_b", {0.5, 0.8, 1.0}}};
    for (const auto& sheet : sheets)
    {
        const std::string bytes = StrikeSheet(sheet.colour);
        out.files.emplace_back(sheet.file, bytes);
        const std::string texture = std::string(sheet.prefix) + "Texture";
        const int width = kStrikeFrameSize * kStrikeFrameCount;
        world.Line("object Texture2D " + texture);
        world.Line("    m_Name = " + WorldQuote(sheet.prefix));
        world.Line("    m_Width = " + std::to_string(width));
        world.Line("    m_Height = " + std::to_string(kStrikeFrameSize));
        world.Line("    m_CompleteImageSize = " + std::to_string(bytes.size()));
        world.Line("    m_TextureFormat = 4");
        world.Line("    m_ImageCount = 1");
        world.Line("    m_TextureDimension = 2");
        world.Line("    \"image data\" = file " + WorldQuote(sheet.file));
        world.Line("");
        const double half = kStrikeFrameSize / 2.0;
        for (int frame = 0; frame < kStrikeFrameCount; ++frame)
        {
            const std::string name = std::string(sheet.prefix) + "_" + std::to_string(frame);
            const std::string x = std::to_string(frame * kStrikeFrameSize);
            const std::string size = std::to_string(kStrikeFrameSize);
            world.Line("object Sprite " + name);
            world.Line("    m_Name = " + WorldQuote(name));
            world.Line("    m_Rect = { x = " + x + ", y = 0, width = " + size + ", height = " + size + " }");
            world.Line("    m_PixelsToUnits = 1");
            world.Line("    m_RD = { texture = &" + texture + ",");
            world.Line("             vertices = [{ pos = { x = -" + WorldNumber(half) + ", y = -" +
                       WorldNumber(half) + ", z = 0 } }, { pos = { x = " + WorldNumber(half) + ", y = -" +
                       WorldNumber(half) + ", z = 0 } }, { pos = { x = -" + WorldNumber(half) +
                       ", y = " + WorldNumber(half) + ", z = 0 } }, { pos = { x = " + WorldNumber(half) +
                       ", y = " + WorldNumber(half) + ", z = 0 } }],");
            world.Line("             indices = [0, 2, 1, 2, 3, 1],");
            world.Line("             textureRect = { x = " + x + ", y = 0, width = " + size +
                       ", height = " + size + " },");
            world.Line("             settingsRaw = 128,");
            world.Line(
                "             uvTransform = { x = 1, y = " + WorldNumber(frame * kStrikeFrameSize + half) +
                ", z = 1, w = " + WorldNumber(half) + " } }");
            world.Line("");
            resources.emplace_back(WorldLowerCase(std::string(sheet.folder) + "/" + name),
                                   "&" + WorldQuote(kGameWorldFile) + ":" + name);
        }
    }
}

// The main scene, in the main file as the first level.
void WriteMainScene(WorldObjectWriter& scene)
{
    scene.Line("# The main scene: the battle camera, the stage director and the scenery.");
    scene.Write("cameraRoot", WorldCameraRoot(), 0);
    // The camera itself carries the main camera's tag.
    std::string& sceneText = scene.Text();
    const std::string cameraName = "    m_Name = \"Main Camera\"\n";
    sceneText.replace(sceneText.find(cameraName), cameraName.size(),
                      cameraName + "    m_Tag = " + std::to_string(kGameMainCameraTag) + "\n");
    Node director = MakeNode("StageDirector", -1);
    director.components.push_back(GameBehaviour("StageDirector"));
    scene.Write("director", {director});
    Node scenery = MakeNode("SceneryBuilder", -1);
    scenery.components.push_back(GameBehaviour("SceneryBuilder"));
    scene.Write("scenery", {scenery});
    // The managers the director and the scenery ask for at start: found in the scene, so that
    // a clean start has none to create (and no warning that it did).
    for (const char* manager : {"GameTables", "InterfaceDirector"})
    {
        Node node = MakeNode(manager, -1);
        node.components.push_back(GameBehaviour(manager));
        scene.Write(WorldLowerCase(manager), {node});
    }
}

// The script assets of the world and the scene the interface's do not hold already, and the
// list of every script asset the scripting manager names.
void WriteScriptAssets(const GameUiDescriptions& ui, WorldObjectWriter& world, WorldObjectWriter& scene,
                       std::string& scriptText, std::string& scriptList)
{
    std::map<std::string, std::string> scripts = world.Scripts();
    scripts.insert(scene.Scripts().begin(), scene.Scripts().end());
    for (const std::string& rigScript : kRigAssetScripts)
        scripts.emplace(rigScript, kGameAssembly);
    auto listScript = [&](const std::string& label)
    { scriptList += std::string(scriptList.empty() ? "" : ", ") + "&" + label; };
    const std::string marker = "object MonoScript ";
    for (size_t at = ui.scripts.find(marker); at != std::string::npos; at = ui.scripts.find(marker, at + 1))
    {
        const size_t start = at + marker.size();
        listScript(ui.scripts.substr(start, ui.scripts.find('\n', start) - start));
    }
    for (const auto& [className, assembly] : scripts)
    {
        if (ui.scripts.find(marker + "script" + className + "\n") != std::string::npos)
            continue;
        listScript("script" + className);
        scriptText += marker + "script" + className + "\n    m_Name = " + WorldQuote(className) +
                      "\n    m_ClassName = " + WorldQuote(className) +
                      "\n    m_Namespace = \"\"\n    m_AssemblyName = " + WorldQuote(assembly) + "\n\n";
    }
}

// The main file: the global managers, the resources, the scripts' host and the main scene.
std::string MainDescription(const GameUiDescriptions& ui, GameWorldDescriptions& out,
                            const WorldResources& resources, const std::string& sceneText,
                            const std::string& scriptList, const std::string& scriptText)
{
    std::string main;
    main += "# The game: the global managers, the resources of the interface and the world, the\n";
    main +=
        "# scripts' host and the main scene. Written by VexelGameData; do not edit.\nfile \"mainData\"\n\n";
    // The scene's behaviours come before the described scripting host: the data builder sets
    // their script fields on its own host, which the described one takes the place of.
    main += sceneText + "\n";
    main +=
        "object PlayerSettings player\n    companyName = \"Vexel\"\n    productName = \"Vexel Monsters\"\n"
        // The kit's and the scenery's shaders carry OpenGL ES 3 programs only.
        "    targetGlesGraphics = 2\n\n";
    main += "object InputManager input\n\nobject TagManager tags\n\nobject AudioManager audio\n\n";
    main += "object DelayedCallManager delayedCalls\n\nobject PhysicsManager physics\n\n";
    main += "object NetworkManager network\n\nobject MasterServerInterface masterServer\n\n";
    // The touch ray takes the first collider under the finger: the character's trigger circle
    // must not stand in front of the monsters inside it.
    main += "object NavMeshLayers navMeshLayers\n\nobject Physics2DSettings physics2D\n"
            "    m_RaycastsHitTriggers = false\n\n";
    main += "object BuildSettings build\n    levels = [\"Assets/Scenes/Game.scene\"]\n\n";
    main += "object GraphicsSettings graphics\n\nobject QualitySettings quality\n\n";
    main += "object TimeManager time\n    \"Fixed Timestep\" = 0.02\n\n";
    main += "object ResourceManager resources\n    m_Container = [";
    for (size_t i = 0; i < resources.size(); ++i)
    {
        main += std::string(i == 0 ? "" : ",\n                   ") +
                "{ first = " + WorldQuote(resources[i].first) + ", second = " + resources[i].second + " }";
        out.resourcePaths.push_back(resources[i].first);
    }
    main += "]\n\n";
    main += "object MonoManager scripting\n    m_Scripts = [" + scriptList + "]\n";
    main += "    m_AssemblyNames = [\"VexelEngine.dll\", \"VexelEditor.dll\", \"GameScripts.dll\", \"" +
            std::string(kKitAssembly) + "\"]\n";
    // The game's own shaders by name; the data builder adds the engine's built-in ones.
    main += "\nobject ScriptMapper scriptMapper\n    m_Shaders.m_ObjectToName = [{ first = "
            "&\"UIKitShaders.assets\":colored, second = \"UIKit/Colored\" },\n        { first = &" +
            WorldQuote(kGameWorldFile) + ":sceneryShader, second = " + WorldQuote(kSceneryShaderName) +
            " }]\n\n";
    main += ui.scripts + scriptText;
    return main;
}
} // namespace

void WriteGameWorldDescriptions(const GameUiDescriptions& ui, GameWorldDescriptions& out,
                                const std::vector<const GeneratedAssets*>& media)
{
    out = GameWorldDescriptions();
    std::vector<std::pair<std::string, std::string>> resources = ui.resources;

    WorldObjectWriter world("mainData");
    world.Line("# The game's world: the actors, the strikes and the balance tables. Written by");
    world.Line("# VexelGameData; do not edit.");
    world.Line(std::string("file ") + WorldQuote(kGameWorldFile));
    world.Line("");
    WriteWorldTables(world, resources);
    WriteWorldPrefabs(world, out, resources);
    for (const GeneratedAssets* generated : media)
        resources.insert(resources.end(), generated->resources.begin(), generated->resources.end());

    world.Line("object Shader sceneryShader");
    world.Line("    m_Script = file \"Game/SceneryLayer.shader\"");
    world.Line("");
    WriteStrikeSheets(world, out, resources);

    WorldObjectWriter scene("mainData");
    WriteMainScene(scene);
    std::string scriptText;
    std::string scriptList;
    WriteScriptAssets(ui, world, scene, scriptText, scriptList);
    out.main = MainDescription(ui, out, resources, scene.Text(), scriptList, scriptText);
    out.assets = world.Text();
}
} // namespace gamedata
