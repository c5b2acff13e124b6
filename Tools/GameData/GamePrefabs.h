#pragma once

#include "Tools/GameData/GameArt.h"

#include <string>
#include <utility>
#include <vector>

// The data descriptions of the game's interface prefabs, written for the data builder: the UI
// root (event camera, screen cover, backdrop), the seven screen shells, the three effect
// prefabs, the opening screen and the home buttons, all in "GameUI.assets" with the atlas texture, its
// material, the atlas and the label font; and a main file listing them as resources.
//
// The interface's frame: the UI root shows 600 units from the bottom of the screen to the top
// (the content is 1024 x 600, centred), the units of the battle camera, whose origin it shares,
// so that a point of the battle world is the same point of the popup layer.
namespace gamedata
{
// Resource paths, as the game loads them with Resources.Load.
inline constexpr const char* kInterfaceRootPath = "UI/InterfaceRoot";
inline constexpr const char* kBattleHudPath = "UI/Screens/BattleHud";
inline constexpr const char* kSkillBarPath = "UI/Screens/SkillBar";
inline constexpr const char* kStatusPanelPath = "UI/Screens/StatusPanel";
inline constexpr const char* kUpgradeListPath = "UI/Screens/UpgradeList";
inline constexpr const char* kOptionsPanelPath = "UI/Screens/OptionsPanel";
inline constexpr const char* kStageSelectPath = "UI/Screens/StageSelect";
inline constexpr const char* kConfirmDialogPath = "UI/Screens/ConfirmDialog";
inline constexpr const char* kOpeningScreenPath = "UI/Screens/OpeningScreen";
inline constexpr const char* kHomeButtonsPath = "UI/HomeButtons";
inline constexpr const char* kFloatingTextPath = "UI/Effects/FloatingText";
inline constexpr const char* kZoomTextPath = "UI/Effects/ZoomText";
inline constexpr const char* kTargetGaugePath = "UI/Effects/TargetGauge";
inline constexpr const char* kGameAtlasPath = "UI/GameAtlas";
inline constexpr const char* kLabelFontPath = "UI/LabelFont";

// Object names the scripts look for.
inline constexpr const char* kScreenCoverName = "ScreenCover";
inline constexpr const char* kBackdropName = "Backdrop";
inline constexpr const char* kHealthBarName = "HealthBar";
inline constexpr const char* kTrailBarName = "TrailBar";
inline constexpr const char* kTitleName = "Title";
inline constexpr const char* kPromptName = "TapPrompt";
// The game's name, on the opening screen's banner; the build gives it to the bundle's
// information dictionary too, whose display name the player's window takes.
inline constexpr const char* kGameName = VEXEL_GAME_NAME;

// The layer of every interface object, the one the event camera draws.
inline constexpr int kInterfaceLayer = 8;

// The files the descriptions name in the builder's files folder.
inline constexpr const char* kAtlasTextureFile = "Game/UI/GameAtlas.rgba";
inline constexpr const char* kAtlasPNGFile = "Game/UI/GameAtlas.png";

struct PrefabOptions
{
    // Writes the behaviours' script fields (atlas sprites, font glyphs, widget sizes, texts,
    // references); without them a behaviour keeps its class defaults, which a builder without
    // script-field support needs.
    bool scriptFields = false;
};

struct NamedPrefab
{
    std::string path;
    std::string rootName;
    // Every object name of the prefab.
    std::vector<std::string> objectNames;
    // The behaviour classes of the prefab, root first.
    std::vector<std::string> scriptClasses;
};

struct GameUiDescriptions
{
    // "GameUI.assets": the prefabs and the art.
    std::string assets;
    // "mainData": the resource list and the scripts' host, for a folder of the interface alone.
    std::string main;
    // The resource list's entries (lower-case path, reference) and the script assets'
    // descriptions, for a main file that lists the interface with other resources.
    std::vector<std::pair<std::string, std::string>> resources;
    std::string scripts;
    std::vector<NamedPrefab> prefabs;
    // Sprite names the widgets use, each once.
    std::vector<std::string> spriteNames;
    // Texts of the labels the prefabs hold, with the texts the effects show.
    std::vector<std::string> labelTexts;
};

// False with error set when a sprite a prefab names is missing from the atlas.
bool WriteGameUiDescriptions(const GameArt& art, const PrefabOptions& options, GameUiDescriptions& out,
                             std::string& error);
} // namespace gamedata
