// The home screen's menus: the stage select (nine entries in a grid, each with its lock
// overlay, its selection highlight and its number, and the close button) and the upgrade list
// (the character level now and next, the skill and touch levels as fill bars, the three prices
// and buy buttons, the close button); and the two home buttons. Object names are the ones the
// menus' scripts look for on awake; buttons call their menu's handlers through their click
// notifications, the entries through the event sinks the stage select gives them.

#include "Tools/GameData/GameArt.h"
#include "Tools/GameData/GameKinds.h"
#include "Tools/GameData/GamePrefabParts.h"
#include "Tools/GameData/GamePrefabs.h"

#include <string>

namespace gamedata
{
namespace
{
constexpr int kEntryWidth = 150;
constexpr int kEntryHeight = 90;

Component Collider(double width, double height)
{
    Component collider;
    collider.classID = kBoxColliderClassID;
    collider.nativeFields = {"m_Enabled = true", "m_Size = { x = " + std::to_string(width) +
                                                     ", y = " + std::to_string(height) + ", z = 1 }"};
    return collider;
}

// Every direct child but the close button is an entry: the frame is the root's own sprite.
void StageSelect(Prefab& prefab)
{
    prefab.nodes[0].components.push_back(
        SpriteWidget({kPanelSprite, 640, 440, 0, {1, 1, 1, 1}, kNineSlice, 0}));
    for (int k = 1; k <= GameKindTable().stages; ++k)
    {
        const int column = (k - 1) % 3;
        const int row = (k - 1) / 3;
        Node entry = MakeNode("Stage_Entry_" + std::to_string(k), 0, -180 + 180 * column, 110 - 110 * row);
        entry.components.push_back(Collider(kEntryWidth, kEntryHeight));
        entry.components.push_back(
            SpriteWidget({kButtonSprite, kEntryWidth, kEntryHeight, 2, {1, 1, 1, 1}, kNineSlice, 0}));
        prefab.nodes.push_back(entry);
        const int index = static_cast<int>(prefab.nodes.size()) - 1;
        // First child the lock overlay, second the highlight: the menu reaches them by index.
        Node lock = MakeNode("Lock", index);
        lock.components.push_back(
            SpriteWidget({kWhiteSprite, kEntryWidth, kEntryHeight, 6, {0, 0, 0, 0.6}, kStretched, 0}));
        prefab.nodes.push_back(lock);
        AddSprite(prefab, MakeNode("LockMark", static_cast<int>(prefab.nodes.size()) - 1, 48, 0), kLockSprite,
                  28, 34, 7);
        Node highlight = MakeNode("Highlight", index);
        highlight.active = false;
        AddSprite(prefab, highlight, kGaugeFrameSprite, kEntryWidth + 12, kEntryHeight + 12, 1, kNineSlice);
        AddText(prefab, MakeNode("Number", index), std::to_string(k), 32, 60, 4);
    }
    AddButton(prefab, "CloseButton", 0, 280, 190, kButtonSprite, 48, 48, "OnCloseButton", "X");
}

// One upgrade row: its title, its price and its buy button; the level shown between title and
// price is the caller's.
void UpgradeRow(Prefab& prefab, const std::string& row, double y, const char* handler)
{
    AddText(prefab, MakeNode(row + "Title", 0, -230, y), row, 26, 140, 2);
    AddText(prefab, MakeNode(row + "Cost", 0, 110, y), "0", 26, 140, 2);
    AddButton(prefab, row + "Button", 0, 235, y, kButtonSprite, 100, 56, handler, "Buy");
}

// A level as a fill bar in its frame.
void LevelBar(Prefab& prefab, const std::string& row, double y)
{
    AddSprite(prefab, MakeNode(row + "Bar", 0, -40, y), kGaugeFrameSprite, 164, 20, 2, kNineSlice);
    const int bar = static_cast<int>(prefab.nodes.size()) - 1;
    AddSprite(prefab, MakeNode(row + "Fill", bar), kGaugeHealthSprite, 160, 16, 3, kFilled);
}

void UpgradeList(Prefab& prefab)
{
    AddSprite(prefab, MakeNode("UpgradeFrame", 0), kPanelSprite, 640, 440, 0, kNineSlice);
    UpgradeRow(prefab, "Character", 110, "OnBuyCharacter");
    AddText(prefab, MakeNode("LevelLabel", 0, -90, 110), "Lv.1", 26, 90, 2);
    AddText(prefab, MakeNode("NextLevelLabel", 0, 10, 110), "Lv.2", 26, 90, 2);
    UpgradeRow(prefab, "Skill", 10, "OnBuySkill");
    LevelBar(prefab, "Skill", 10);
    UpgradeRow(prefab, "Touch", -90, "OnBuyTouch");
    LevelBar(prefab, "Touch", -90);
    AddButton(prefab, "CloseButton", 0, 0, -180, kButtonSprite, 160, 56, "OnCloseButton", "Close");
}

// A home button: its push button's click notification calls the script's click handler on the
// same object; the script keeps the scale at 100 and above, so the collider and the icon are
// drawn at a hundredth.
void HomeButton(Prefab& prefab, const char* className, double x, const std::string& caption)
{
    Node button = MakeNode(className, 0, x, -230);
    button.scale[0] = button.scale[1] = 100;
    button.components.push_back(Collider(1.2, 1.2));
    button.components.push_back(GameBehaviour(className));
    const int index = static_cast<int>(prefab.nodes.size());
    button.components.push_back(
        KitBehaviour("UIPushButton", {"onClick = [{ m_Target = &" + prefab.label + "N" +
                                      std::to_string(index) + "C1, m_MethodName = \"OnClick\" }]"}));
    prefab.nodes.push_back(button);
    Node icon = MakeNode("Icon", static_cast<int>(prefab.nodes.size()) - 1);
    icon.scale[0] = icon.scale[1] = 0.01;
    // Under every screen's widgets, so under the menus they open.
    AddSprite(prefab, icon, kButtonSprite, 120, 120, -20, kNineSlice);
    AddText(prefab, MakeNode("Caption", static_cast<int>(prefab.nodes.size()) - 1), caption, 24, 112, -19);
}
} // namespace

void AddMenuScreenContents(Prefab& prefab)
{
    if (prefab.path == kStageSelectPath)
        StageSelect(prefab);
    else if (prefab.path == kUpgradeListPath)
        UpgradeList(prefab);
}

Prefab HomeButtons()
{
    Prefab prefab{kHomeButtonsPath, "home", {}};
    prefab.nodes.push_back(MakeNode("HomeButtons", -1));
    // Inside the status panel's corner buttons.
    HomeButton(prefab, "StageSelectButton", -300, "Stages");
    HomeButton(prefab, "UpgradeListButton", 300, "Upgrades");
    return prefab;
}
} // namespace gamedata
