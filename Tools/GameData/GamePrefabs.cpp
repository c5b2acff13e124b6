#include "Tools/GameData/GamePrefabs.h"

#include "Tools/GameData/GamePrefabParts.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace gamedata
{
namespace
{

constexpr const char* kAssetsFile = "GameUI.assets";

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string Quote(const std::string& text)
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

// The resource list keeps its paths in lower case, as lookups compare them.
std::string LowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Vector3(double x, double y, double z)
{
    return "{ x = " + Number(x) + ", y = " + Number(y) + ", z = " + Number(z) + " }";
}

std::string ColourValue(double r, double g, double b, double a)
{
    return "{ r = " + Number(r) + ", g = " + Number(g) + ", b = " + Number(b) + ", a = " + Number(a) + " }";
}

class DescriptionWriter
{
public:
    DescriptionWriter(const GameArt& art, const PrefabOptions& options) : m_Art(art), m_Options(options) {}

    bool UseSprite(const std::string& name, std::string& error)
    {
        if (m_Art.FindSprite(name) == nullptr)
        {
            error = "the atlas has no sprite " + name;
            return false;
        }
        if (std::find(m_SpriteNames.begin(), m_SpriteNames.end(), name) == m_SpriteNames.end())
            m_SpriteNames.push_back(name);
        return true;
    }

    void Write(const Prefab& prefab, GameUiDescriptions& out)
    {
        NamedPrefab named;
        named.path = prefab.path;
        named.rootName = prefab.nodes.front().name;
        std::vector<std::vector<Component>> components;
        for (size_t i = 0; i < prefab.nodes.size(); ++i)
        {
            const Node& node = prefab.nodes[i];
            named.objectNames.push_back(node.name);
            std::vector<Component> labelled = node.components;
            for (size_t c = 0; c < labelled.size(); ++c)
            {
                labelled[c].label = NodeLabel(prefab, i) + "C" + std::to_string(c);
                if (!labelled[c].scriptClass.empty())
                {
                    if (std::find(named.scriptClasses.begin(), named.scriptClasses.end(),
                                  labelled[c].scriptClass) == named.scriptClasses.end())
                        named.scriptClasses.push_back(labelled[c].scriptClass);
                    m_Scripts.emplace(labelled[c].scriptClass, labelled[c].assembly);
                }
            }
            components.push_back(std::move(labelled));
        }
        for (size_t i = 0; i < prefab.nodes.size(); ++i)
            WriteNode(prefab, i, components[i]);
        out.prefabs.push_back(std::move(named));
    }

    std::string ScriptLabel(const std::string& className) const { return "script" + className; }

    void Line(const std::string& text) { m_Text += text + "\n"; }

    void WriteScripts()
    {
        for (const auto& [className, assembly] : m_Scripts)
        {
            Line("object MonoScript " + ScriptLabel(className));
            Line("    m_Name = " + Quote(className));
            Line("    m_ClassName = " + Quote(className));
            Line("    m_Namespace = \"\"");
            Line("    m_AssemblyName = " + Quote(assembly));
            Line("");
        }
    }

    const std::map<std::string, std::string>& Scripts() const { return m_Scripts; }
    const std::vector<std::string>& SpriteNames() const { return m_SpriteNames; }
    std::string& Text() { return m_Text; }

    void WriteBehaviour(const std::string& label, const std::string& gameObject, const Component& component)
    {
        Line("object MonoBehaviour " + label);
        Line("    m_GameObject = &" + gameObject);
        Line("    m_Enabled = 1");
        Line("    m_Script = &\"mainData\":" + ScriptLabel(component.scriptClass));
        if (m_Options.scriptFields)
            for (const std::string& field : component.scriptFields)
                Line("    " + field);
        Line("");
    }

private:
    static std::string NodeLabel(const Prefab& prefab, size_t index)
    {
        return prefab.label + "N" + std::to_string(index);
    }

    void WriteNode(const Prefab& prefab, size_t index, const std::vector<Component>& components)
    {
        const Node& node = prefab.nodes[index];
        const std::string label = NodeLabel(prefab, index);
        const std::string transform = label + "T";
        std::string list =
            "[{ first = " + std::to_string(kTransformClassID) + ", second = &" + transform + " }";
        for (const Component& component : components)
            list +=
                ", { first = " + std::to_string(component.classID) + ", second = &" + component.label + " }";
        list += "]";
        Line("object GameObject " + label);
        Line("    m_Name = " + Quote(node.name));
        Line(std::string("    m_IsActive = ") + (node.active ? "true" : "false"));
        Line("    m_Layer = " + std::to_string(kInterfaceLayer));
        Line("    m_Component = " + list);
        Line("");

        Line("object Transform " + transform);
        Line("    m_GameObject = &" + label);
        Line("    m_LocalPosition = " + Vector3(node.position[0], node.position[1], node.position[2]));
        Line("    m_LocalRotation = { x = 0, y = 0, z = 0, w = 1 }");
        Line("    m_LocalScale = " + Vector3(node.scale[0], node.scale[1], node.scale[2]));
        if (node.parent >= 0)
            Line("    m_Father = &" + NodeLabel(prefab, static_cast<size_t>(node.parent)) + "T");
        std::string children;
        for (size_t i = 0; i < prefab.nodes.size(); ++i)
            if (prefab.nodes[i].parent == static_cast<int>(index))
                children += std::string(children.empty() ? "" : ", ") + "&" + NodeLabel(prefab, i) + "T";
        if (!children.empty())
            Line("    m_Children = [" + children + "]");
        Line("");

        for (const Component& component : components)
        {
            if (component.classID == kBehaviourClassID)
            {
                WriteBehaviour(component.label, label, component);
                continue;
            }
            Line("object " + std::string(component.classID == kCameraClassID ? "Camera" : "BoxCollider") +
                 " " + component.label);
            Line("    m_GameObject = &" + label);
            for (const std::string& field : component.nativeFields)
                Line("    " + field);
            Line("");
        }
    }

    const GameArt& m_Art;
    const PrefabOptions& m_Options;
    std::string m_Text;
    std::map<std::string, std::string> m_Scripts;
    std::vector<std::string> m_SpriteNames;
};

} // namespace

Component KitBehaviour(const std::string& className, std::vector<std::string> fields)
{
    Component component;
    component.scriptClass = className;
    component.assembly = kKitAssembly;
    component.scriptFields = std::move(fields);
    return component;
}

Component GameBehaviour(const std::string& className, std::vector<std::string> fields)
{
    Component component;
    component.scriptClass = className;
    component.assembly = kGameAssembly;
    component.scriptFields = std::move(fields);
    return component;
}

// The fields every widget has.
void AddWidgetFields(std::vector<std::string>& fields, int width, int height, int depth)
{
    fields.push_back("width = " + std::to_string(width));
    fields.push_back("height = " + std::to_string(height));
    fields.push_back("depth = " + std::to_string(depth));
}

Component SpriteWidget(const SpriteLook& look)
{
    std::vector<std::string> fields = {"atlas = &atlasN0C0", "spriteName = " + Quote(look.sprite)};
    AddWidgetFields(fields, look.width, look.height, look.depth);
    fields.push_back("color = " +
                     ColourValue(look.colour[0], look.colour[1], look.colour[2], look.colour[3]));
    fields.push_back("drawMode = " + std::to_string(look.drawMode));
    if (look.drawMode == kFilled)
        fields.push_back("fillDirection = " + std::to_string(look.fillDirection));
    return KitBehaviour("UIAtlasSprite", std::move(fields));
}

Component TextWidget(const std::string& text, int fontSize, int width, int height, int depth)
{
    std::vector<std::string> fields = {"font = &fontN0C0", "text = " + Quote(text),
                                       "fontSize = " + std::to_string(fontSize)};
    AddWidgetFields(fields, width, height, depth);
    return KitBehaviour("UITextLabel", std::move(fields));
}

Component OutlinedTextWidget(const std::string& text, int fontSize, int width, int height, int depth)
{
    Component label = TextWidget(text, fontSize, width, height, depth);
    label.scriptFields.push_back("effectKind = 2");
    label.scriptFields.push_back("effectColor = " + ColourValue(0.12, 0.08, 0.16, 1));
    label.scriptFields.push_back("effectOffset = { x = 1.5, y = 1.5 }");
    return label;
}

Component ContainerWidget(int width, int height, int depth)
{
    std::vector<std::string> fields;
    AddWidgetFields(fields, width, height, depth);
    return KitBehaviour("UIWidget", std::move(fields));
}

Node MakeNode(const std::string& name, int parent, double x, double y)
{
    Node node;
    node.name = name;
    node.parent = parent;
    node.position[0] = x;
    node.position[1] = y;
    return node;
}

namespace
{
// The opening screen's widgets lie over every screen's (their depths stay below this) and
// under the cover's.
constexpr int kOpeningDepth = 500;
// Above the top layer's gold-gain texts (50) and the pop-ups' own panels.
constexpr int kCoverPanelDepth = 100;
// The backdrop reaches past the screen's edges, where its picture's outer texels blend with the
// atlas around it.
constexpr int kBackdropMargin = 16;

// The whole screen takes the tap.
Component ScreenCollider()
{
    Component collider;
    collider.classID = kBoxColliderClassID;
    collider.nativeFields = {"m_Enabled = true", "m_Size = " + Vector3(1024, 600, 1)};
    return collider;
}

// The title that pops in and the blinking prompt, children of the opening screen's root.
void AddOpeningContents(Prefab& prefab, int parent, int depth)
{
    // The prompt comes first: the screen blinks the first label of its tree.
    Node prompt = MakeNode(kPromptName, parent, 0, -170);
    prompt.components.push_back(TextWidget("Tap to start", 32, 400, 48, depth + 1));
    prefab.nodes.push_back(prompt);

    Node title = MakeNode(kTitleName, parent, 0, 90);
    title.components.push_back(SpriteWidget({kTitleSprite, 512, 144, depth, {1, 1, 1, 1}, kStretched, 0}));
    prefab.nodes.push_back(title);
    // The name pops in with the banner it is written on.
    Node name = MakeNode("GameName", static_cast<int>(prefab.nodes.size()) - 1);
    name.components.push_back(TextWidget(kGameName, 60, 480, 72, depth + 1));
    name.components.back().scriptFields.push_back("color = " + ColourValue(0.42, 0.2, 0.05, 1));
    prefab.nodes.push_back(name);
}

Prefab InterfaceRoot()
{
    Prefab prefab{kInterfaceRootPath, "root", {}};
    Node root = MakeNode("InterfaceRoot", -1);
    // 600 units tall at every aspect: the designed height is kept, the width follows.
    root.components.push_back(
        KitBehaviour("UIScreenRoot", {"scalingStyle = 1", "manualWidth = 1024", "manualHeight = 600",
                                      "fitWidth = false", "fitHeight = true"}));
    root.components.push_back(KitBehaviour("UIPanel", {"depth = 0"}));
    prefab.nodes.push_back(root);

    // The event camera draws the interface layer over the battle, with no clear of colour.
    Node camera = MakeNode("InterfaceCamera", 0);
    Component cameraComponent;
    cameraComponent.classID = kCameraClassID;
    cameraComponent.nativeFields = {"m_Enabled = 1",
                                    "m_ClearFlags = 3",
                                    "orthographic = true",
                                    "\"orthographic size\" = 1",
                                    "\"near clip plane\" = -10",
                                    "\"far clip plane\" = 10",
                                    "m_Depth = 1",
                                    "m_CullingMask.m_Bits = " + std::to_string(1u << kInterfaceLayer)};
    camera.components.push_back(cameraComponent);
    camera.components.push_back(
        KitBehaviour("UICamera", {"eventReceiverMask.m_Bits = " + std::to_string(1u << kInterfaceLayer)}));
    prefab.nodes.push_back(camera);

    // The backdrop is the opening screen the game starts on: over every screen, under the
    // cover, taking the first tap; it goes once tapped and the title shows behind it.
    Node backdrop = MakeNode(kBackdropName, 0);
    backdrop.components.push_back(ScreenCollider());
    backdrop.components.push_back(GameBehaviour("OpeningScreenPanel"));
    backdrop.components.push_back(SpriteWidget({kBackdropSprite,
                                                1024 + 2 * kBackdropMargin,
                                                600 + 2 * kBackdropMargin,
                                                kOpeningDepth,
                                                {1, 1, 1, 1},
                                                kStretched,
                                                0}));
    prefab.nodes.push_back(backdrop);
    AddOpeningContents(prefab, static_cast<int>(prefab.nodes.size()) - 1, kOpeningDepth + 1);

    // Wider than any screen's share of 600 units tall, so that it hides the whole frame: in a
    // panel of its own above every other (the pop-ups' and the effect layers' included).
    Node coverLayer = MakeNode("CoverLayer", 0);
    coverLayer.components.push_back(KitBehaviour("UIPanel", {"depth = " + std::to_string(kCoverPanelDepth)}));
    prefab.nodes.push_back(coverLayer);
    Node cover = MakeNode(kScreenCoverName, static_cast<int>(prefab.nodes.size()) - 1);
    cover.components.push_back(SpriteWidget({kWhiteSprite, 2400, 1200, 1000, {0, 0, 0, 1}, kStretched, 0}));
    prefab.nodes.push_back(cover);
    return prefab;
}

// The screens share the UI root's panel, so their widgets' depths order them against each
// other: the battle's screens lowest, then the menus, the options and the dialog, which opens
// over both. A screen's own shift on awake finds no panel (it wakes before it is put under the
// root), so the order is set here. The two pop-ups that open over a battle are the exception:
// see PopupOverEffects.
int ScreenDepthBase(const std::string& path)
{
    if (path == kUpgradeListPath || path == kStageSelectPath)
        return 20;
    if (path == kOptionsPanelPath)
        return 30;
    if (path == kConfirmDialogPath)
        return 40;
    return 10;
}

void RaiseDepths(Prefab& prefab, int amount)
{
    const std::string key = "depth = ";
    for (Node& node : prefab.nodes)
        for (Component& component : node.components)
            for (std::string& field : component.scriptFields)
                if (field.compare(0, key.size(), key) == 0)
                    field = key + std::to_string(std::stoi(field.substr(key.size())) + amount);
}

// The options and the dialog open over a battle, whose damage texts and monster gauges are
// drawn by the pop-up layer's panel (depth 5, above the UI root's): each pop-up carries a panel
// of its own, which its shift on awake raises above that layer (the options by 10, the dialog
// by 16), still under the gold-gain texts of the top layer (50).
bool PopupOverEffects(const std::string& path)
{
    return path == kOptionsPanelPath || path == kConfirmDialogPath;
}

Prefab ScreenShell(const char* path, const char* label, const char* className)
{
    Prefab prefab{path, label, {}};
    Node root = MakeNode(className, -1);
    // The two menus open on request; an enabled stage select also asks the stage director
    // for the progress it shows.
    root.active = std::string(path) != kUpgradeListPath && std::string(path) != kStageSelectPath;
    root.components.push_back(GameBehaviour(className));
    prefab.nodes.push_back(root);
    AddBattleScreenContents(prefab);
    AddMenuScreenContents(prefab);
    RaiseDepths(prefab, ScreenDepthBase(path));
    if (PopupOverEffects(path))
        prefab.nodes[0].components.push_back(KitBehaviour("UIPanel", {"depth = 0"}));
    return prefab;
}

Prefab OpeningScreen()
{
    Prefab prefab{kOpeningScreenPath, "opening", {}};
    Node root = MakeNode("OpeningScreen", -1);
    root.components.push_back(ScreenCollider());
    root.components.push_back(GameBehaviour("OpeningScreenPanel"));
    root.components.push_back(KitBehaviour("UIPanel", {"depth = 10"}));
    prefab.nodes.push_back(root);

    Node shade = MakeNode("OpeningShade", 0);
    shade.components.push_back(SpriteWidget({kBackdropSprite, 2400, 1200, 0, {1, 1, 1, 1}, kStretched, 0}));
    prefab.nodes.push_back(shade);
    AddOpeningContents(prefab, 0, 1);
    return prefab;
}

Prefab FloatingText()
{
    Prefab prefab{kFloatingTextPath, "floating", {}};
    Node root = MakeNode("FloatingText", -1);
    root.components.push_back(OutlinedTextWidget("0", 28, 200, 40, 30));
    root.components.push_back(GameBehaviour("FloatingTextEffect"));
    prefab.nodes.push_back(root);
    return prefab;
}

Prefab ZoomText()
{
    Prefab prefab{kZoomTextPath, "zoom", {}};
    Node root = MakeNode("ZoomText", -1, 426, 265);
    root.components.push_back(OutlinedTextWidget("+0", 32, 300, 48, 40));
    root.components.push_back(GameBehaviour("ZoomTextEffect"));
    prefab.nodes.push_back(root);
    return prefab;
}

Prefab TargetGauge()
{
    Prefab prefab{kTargetGaugePath, "gauge", {}};
    Node root = MakeNode("TargetGauge", -1);
    // The gauge fades as a whole: its bars take their alpha from the root's widget.
    root.components.push_back(ContainerWidget(64, 10, 19));
    root.components.push_back(GameBehaviour("TargetGaugeEffect"));
    prefab.nodes.push_back(root);

    Node frame = MakeNode("GaugeFrame", 0);
    frame.components.push_back(SpriteWidget({kGaugeFrameSprite, 64, 10, 20, {1, 1, 1, 1}, kNineSlice, 0}));
    prefab.nodes.push_back(frame);

    Node trail = MakeNode(kTrailBarName, 0);
    trail.components.push_back(
        SpriteWidget({kGaugeTrailSprite, 60, 6, 21, {1, 1, 1, 1}, kFilled, kHorizontalBar}));
    prefab.nodes.push_back(trail);

    Node health = MakeNode(kHealthBarName, 0);
    health.components.push_back(
        SpriteWidget({kGaugeHealthSprite, 60, 6, 22, {1, 1, 1, 1}, kFilled, kHorizontalBar}));
    prefab.nodes.push_back(health);
    return prefab;
}

// The sprite names the widgets of a prefab's description name.
bool CollectSprites(const Prefab& prefab, DescriptionWriter& writer, std::string& error)
{
    const std::string key = "spriteName = ";
    for (const Node& node : prefab.nodes)
        for (const Component& component : node.components)
            for (const std::string& field : component.scriptFields)
                if (field.compare(0, key.size(), key) == 0)
                {
                    const std::string name = field.substr(key.size() + 1, field.size() - key.size() - 2);
                    if (!writer.UseSprite(name, error))
                    {
                        error = prefab.path + ": " + error;
                        return false;
                    }
                }
    return true;
}

void CollectTexts(const Prefab& prefab, std::vector<std::string>& texts)
{
    const std::string key = "text = ";
    for (const Node& node : prefab.nodes)
        for (const Component& component : node.components)
            for (const std::string& field : component.scriptFields)
                if (field.compare(0, key.size(), key) == 0)
                    texts.push_back(field.substr(key.size() + 1, field.size() - key.size() - 2));
}

void WriteArt(const GameArt& art, DescriptionWriter& writer)
{
    const size_t bytes = art.pixels.size();
    writer.Line("object Texture2D atlasTexture");
    writer.Line("    m_Name = \"GameAtlas\"");
    writer.Line("    m_Width = " + std::to_string(art.width));
    writer.Line("    m_Height = " + std::to_string(art.height));
    writer.Line("    m_CompleteImageSize = " + std::to_string(bytes));
    writer.Line("    m_TextureFormat = 4");
    writer.Line("    m_ImageCount = 1");
    writer.Line("    m_TextureDimension = 2");
    writer.Line("    \"image data\" = file " + Quote(kAtlasTextureFile));
    writer.Line("");
    writer.Line("object Material atlasMaterial");
    writer.Line("    m_Name = \"GameAtlas\"");
    writer.Line("    m_Shader = &\"UIKitShaders.assets\":colored");
    writer.Line(
        "    m_SavedProperties.m_TexEnvs = [{ first = { name = \"_MainTex\" }, second = { m_Texture = "
        "&atlasTexture, m_Scale = { x = 1, y = 1 } } }]");
    writer.Line("");

    std::string sprites = "sprites = [";
    for (size_t i = 0; i < art.sprites.size(); ++i)
    {
        const AtlasSprite& s = art.sprites[i];
        sprites += std::string(i == 0 ? "" : ",\n        ") + "{ name = " + Quote(s.name) +
                   ", x = " + std::to_string(s.x) + ", y = " + std::to_string(s.y) +
                   ", width = " + std::to_string(s.width) + ", height = " + std::to_string(s.height) +
                   ", borderLeft = " + std::to_string(s.border[0]) +
                   ", borderRight = " + std::to_string(s.border[1]) +
                   ", borderTop = " + std::to_string(s.border[2]) +
                   ", borderBottom = " + std::to_string(s.border[3]) + " }";
    }
    sprites += "]";

    const BitmapFont& font = art.labelFont;
    // The glyphs' rectangles are pixels of the font's own sprite, from its top-left corner, and
    // the kit scales them by the glyph texture's size into the sprite's rectangle of the atlas:
    // that texture is the sprite, not the whole atlas.
    const AtlasSprite* fontSprite = art.FindSprite(font.spriteName);
    const int glyphTextureWidth = fontSprite != nullptr ? fontSprite->width : art.width;
    const int glyphTextureHeight = fontSprite != nullptr ? fontSprite->height : art.height;
    std::string glyphs = "[";
    for (size_t i = 0; i < font.glyphs.size(); ++i)
    {
        const FontGlyph& g = font.glyphs[i];
        glyphs += std::string(i == 0 ? "" : ",\n            ") + "{ code = " + std::to_string(g.code) +
                  ", x = " + std::to_string(g.x) + ", y = " + std::to_string(g.y) +
                  ", width = " + std::to_string(g.width) + ", height = " + std::to_string(g.height) +
                  ", offsetX = " + std::to_string(g.offsetX) + ", offsetY = " + std::to_string(g.offsetY) +
                  ", advance = " + std::to_string(g.advance) + " }";
    }
    glyphs += "]";

    // The atlas and the font are resources of their own, each a behaviour on an object.
    Prefab atlas{kGameAtlasPath, "atlas", {}};
    Node atlasNode = MakeNode("GameAtlas", -1);
    atlasNode.components.push_back(
        KitBehaviour("UISpriteAtlas", {"spriteMaterial = &atlasMaterial", sprites, "pixelSize = 1"}));
    atlas.nodes.push_back(atlasNode);

    Prefab fontPrefab{kLabelFontPath, "font", {}};
    Node fontNode = MakeNode("LabelFont", -1);
    fontNode.components.push_back(KitBehaviour(
        "UIBitmapFont",
        {"material = &atlasMaterial", "atlas = &atlasN0C0",
         "fontData = { size = " + std::to_string(font.size) + ", baseline = " +
             std::to_string(font.baseline) + ", textureWidth = " + std::to_string(glyphTextureWidth) +
             ", textureHeight = " + std::to_string(glyphTextureHeight) +
             ", spriteName = " + Quote(font.spriteName) + ",\n        glyphs = " + glyphs + " }"}));
    fontPrefab.nodes.push_back(fontNode);

    GameUiDescriptions ignored;
    writer.Write(atlas, ignored);
    writer.Write(fontPrefab, ignored);
}
} // namespace

bool WriteGameUiDescriptions(const GameArt& art, const PrefabOptions& options, GameUiDescriptions& out,
                             std::string& error)
{
    out = GameUiDescriptions();
    DescriptionWriter writer(art, options);
    const std::vector<Prefab> prefabs = {
        InterfaceRoot(),
        ScreenShell(kBattleHudPath, "hud", "BattleHudPanel"),
        ScreenShell(kSkillBarPath, "skills", "SkillButtonBar"),
        ScreenShell(kStatusPanelPath, "status", "BattleStatusPanel"),
        ScreenShell(kUpgradeListPath, "upgrades", "UpgradeListPanel"),
        ScreenShell(kOptionsPanelPath, "options", "OptionsPanel"),
        ScreenShell(kStageSelectPath, "stages", "StageSelectPanel"),
        ScreenShell(kConfirmDialogPath, "confirm", "ConfirmDialogPanel"),
        OpeningScreen(),
        FloatingText(),
        ZoomText(),
        TargetGauge(),
        HomeButtons(),
    };
    for (const Prefab& prefab : prefabs)
    {
        if (!CollectSprites(prefab, writer, error))
            return false;
        CollectTexts(prefab, out.labelTexts);
    }
    // The digits and signs the effects write into their labels.
    out.labelTexts.push_back("-+0123456789,");

    writer.Line("# The game's interface: the atlas and its label font, the UI root, the screens, the");
    writer.Line("# effects and the opening screen. Written by VexelGameData; do not edit.");
    writer.Line(std::string("file ") + Quote(kAssetsFile));
    writer.Line("");
    WriteArt(art, writer);
    for (const Prefab& prefab : prefabs)
        writer.Write(prefab, out);
    out.assets = writer.Text();
    writer.Text().clear();
    writer.WriteScripts();
    const std::string scripts = writer.Text();
    out.spriteNames = writer.SpriteNames();

    std::string main;
    main += "# A folder of the game's interface alone: its resources and the scripts' host.\n";
    main += "# Written by VexelGameData; do not edit.\nfile \"mainData\"\n\n";
    main += "object PlayerSettings player\n    productName = \"Vexel Interface\"\n\n";
    main += "object InputManager input\n\nobject BuildSettings build\n    levels = "
            "[\"Assets/Scenes/Interface.scene\"]\n\n";
    main += "object GraphicsSettings graphics\n\n";
    main += "object QualitySettings quality\n\nobject TagManager tags\n\n";
    main += "object ResourceManager resources\n    m_Container = [";
    std::vector<std::pair<std::string, std::string>> resources = {{kGameAtlasPath, "atlasN0"},
                                                                  {kLabelFontPath, "fontN0"}};
    for (const Prefab& prefab : prefabs)
        resources.emplace_back(prefab.path, prefab.label + "N0");
    for (const auto& [path, label] : resources)
        out.resources.emplace_back(LowerCase(path), "&" + Quote(kAssetsFile) + ":" + label);
    out.scripts = scripts;
    for (size_t i = 0; i < resources.size(); ++i)
        main += std::string(i == 0 ? "" : ",\n                   ") +
                "{ first = " + Quote(LowerCase(resources[i].first)) + ", second = &" + Quote(kAssetsFile) +
                ":" + resources[i].second + " }";
    main += "]\n\n";
    main += "object MonoManager scripting\n    m_Scripts = [";
    bool first = true;
    for (const auto& entry : writer.Scripts())
    {
        main += std::string(first ? "" : ", ") + "&" + writer.ScriptLabel(entry.first);
        first = false;
    }
    // The kit's assembly is listed too: only the classes of listed assemblies nest in a
    // script's data (the widgets' anchors), as the data builder wrote them.
    main += "]\n    m_AssemblyNames = [\"VexelEngine.dll\", \"VexelEditor.dll\", \"GameScripts.dll\", \"" +
            std::string(kKitAssembly) + "\"]\n";
    // The kit's shader by name; the data builder adds the engine's built-in ones.
    main += "\nobject ScriptMapper scriptMapper\n    m_Shaders.m_ObjectToName = [{ first = "
            "&\"UIKitShaders.assets\":colored, second = \"UIKit/Colored\" }]\n\n";
    // The scripts live beside their host, so that its start-up finds them without a load.
    main += scripts;
    out.main = main;
    return true;
}
} // namespace gamedata
