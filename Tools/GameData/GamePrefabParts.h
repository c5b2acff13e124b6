#pragma once

#include <string>
#include <vector>

// The pieces the interface descriptions are made of (GamePrefabs.cpp writes them): objects with
// their components, the kit's sprite and text widgets, and the screens' own contents, which
// their builders add to the screen shells.
namespace gamedata
{
inline constexpr int kTransformClassID = 4;
inline constexpr int kCameraClassID = 20;
inline constexpr int kBoxColliderClassID = 65;
inline constexpr int kBehaviourClassID = 114;

inline constexpr const char* kKitAssembly = "GamePlugins.dll";
inline constexpr const char* kGameAssembly = "GameScripts.dll";

struct Component
{
    int classID = kBehaviourClassID;
    // Behaviours: the script class and its assembly.
    std::string scriptClass;
    std::string assembly;
    // Native fields, always written; script fields, written only when asked for.
    std::vector<std::string> nativeFields;
    std::vector<std::string> scriptFields;
    // Set when written: the component's label.
    std::string label;
};

struct Node
{
    std::string name;
    int parent = -1;
    // Stored inactive: shown only on request.
    bool active = true;
    // The game object's layer; 0 is left unwritten.
    int layer = 0;
    double position[3] = {0, 0, 0};
    double scale[3] = {1, 1, 1};
    std::vector<Component> components;
};

struct Prefab
{
    std::string path;
    std::string label;
    std::vector<Node> nodes;
};

struct SpriteLook
{
    const char* sprite;
    int width;
    int height;
    int depth;
    double colour[4];
    int drawMode;
    int fillDirection;
};

inline constexpr int kStretched = 0;
inline constexpr int kNineSlice = 1;
inline constexpr int kFilled = 3;
inline constexpr int kHorizontalBar = 0;

Component KitBehaviour(const std::string& className, std::vector<std::string> fields = {});
Component GameBehaviour(const std::string& className, std::vector<std::string> fields = {});
// An atlas sprite of the game's atlas.
Component SpriteWidget(const SpriteLook& look);
// A widget that draws nothing: the widgets below it take its alpha as part of theirs.
Component ContainerWidget(int width, int height, int depth);
// A label in the game's label font.
Component TextWidget(const std::string& text, int fontSize, int width, int height, int depth);
// The same with a dark outline (the kit's four-way shadow), so that white text stays legible
// over the light scenery behind it.
Component OutlinedTextWidget(const std::string& text, int fontSize, int width, int height, int depth);
Node MakeNode(const std::string& name, int parent, double x = 0, double y = 0);

// Screen contents (GameScreensBattle.cpp): a white sprite on a new object; a label (plain or
// outlined) on a new object, returning its index; a button with its collider, its sprite and the click
// notification to the screen's handler (the root's behaviour), its caption, when there is
// one, as its child, returning the button's index.
void AddSprite(Prefab& prefab, Node node, const char* sprite, int width, int height, int depth,
               int drawMode = kStretched);
int AddText(Prefab& prefab, Node node, const std::string& text, int fontSize, int width, int depth);
int AddOutlinedText(Prefab& prefab, Node node, const std::string& text, int fontSize, int width, int depth);
int AddButton(Prefab& prefab, const std::string& name, int parent, double x, double y, const char* sprite,
              int width, int height, const char* handler, const std::string& caption = "");

// The battle's screens (GameScreensBattle.cpp): the HUD, the skill bar, the status panel, the
// options and the confirm dialog get their widgets and buttons; other shells are left as they are.
void AddBattleScreenContents(Prefab& prefab);

// The home screen's menus (GameScreensMenu.cpp): the stage select's nine entries and its close
// button, the upgrade list's levels, fill bars, prices and buy buttons; other shells are left
// as they are.
void AddMenuScreenContents(Prefab& prefab);
// The two home buttons of the title scenery, each swelling from scale 100 while held.
Prefab HomeButtons();
} // namespace gamedata
