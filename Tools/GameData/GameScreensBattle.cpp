// The battle's screens: the HUD (level icon and number, the combo gauge), the skill bar, the
// status panel (kills, gold, wave track, its buttons), the options pop-up and the confirm
// dialog. Object names are the ones the screens' scripts look for on awake; buttons call their
// screen's handlers through their click notifications.

#include "Tools/GameData/GameArt.h"
#include "Tools/GameData/GamePrefabParts.h"
#include "Tools/GameData/GamePrefabs.h"

#include <string>

namespace gamedata
{
namespace
{
constexpr double kWhite[4] = {1, 1, 1, 1};

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The HUD keeps to a strip along the top (y above 168, where the damage numbers stop): the
// level and the gold on the left, the gauges in the middle, the pause and leave buttons on the
// right under the band the gold-gain texts pop and rise in (from y 229 up, x 270 and right).
void BattleHud(Prefab& prefab)
{
    AddSprite(prefab, MakeNode("LevelIcon", 0, -470, 262), "LevelIcon1", 44, 44, 1);
    AddOutlinedText(prefab, MakeNode("LevelLabel", 0, -420, 262), "1", 28, 80, 2);
    AddSprite(prefab, MakeNode("ComboGauge", 0, 0, 262), kGaugeFrameSprite, 304, 20, 1, kNineSlice);
    const int gauge = static_cast<int>(prefab.nodes.size()) - 1;
    // A white bar, so that it shows the HUD's band colours as they are: over a tinted sprite
    // the light blue band came out green.
    AddSprite(prefab, MakeNode("ComboFill", gauge), kGaugeFillSprite, 300, 16, 2, kFilled);
}

void SkillBar(Prefab& prefab)
{
    // The charge fills its track; the bar reads only its own direct children by name.
    AddSprite(prefab, MakeNode("SkillTrack", 0, 400, -200), kGaugeFrameSprite, 164, 20, 0, kNineSlice);
    AddSprite(prefab, MakeNode("SkillFill", 0, 400, -200), kGaugeHealthSprite, 160, 16, 1, kFilled);
    AddButton(prefab, "SkillButton", 0, 440, -250, "SkillNotReady", 80, 80, "OnSkillButton");
}

void StatusPanel(Prefab& prefab)
{
    prefab.nodes.push_back(MakeNode("Kills", 0, -430, 222));
    AddOutlinedText(prefab, MakeNode("KillLabel", 1), "0", 28, 120, 2);
    // Above the menus' frames, so that the gold stays in sight while stages are chosen and
    // upgrades bought; the number starts at the coin's right.
    AddSprite(prefab, MakeNode("GoldCoin", 0, -350, 262), kCoinSprite, 32, 32, 1);
    Node gold = MakeNode("GoldLabel", 0, -328, 262);
    gold.components.push_back(OutlinedTextWidget("0", 28, 200, 36, 2));
    gold.components.back().scriptFields.push_back("pivot = 3");
    prefab.nodes.push_back(gold);
    AddButton(prefab, "LeaveButton", 0, 470, 196, kButtonSprite, 56, 56, "OnLeaveButton", "X");
    AddButton(prefab, "OptionsButton", 0, 470, 260, kButtonSprite, 56, 56, "OnOptionsButton", "=");
    AddButton(prefab, "PauseButton", 0, 406, 196, kButtonSprite, 56, 56, "OnPauseButton", "||");
    AddOutlinedText(prefab, MakeNode("LevelButtonsLabel", 0, -438, -218), "Level", 22, 140, 2);
    AddButton(prefab, "LevelUpButton", 0, -470, -260, kButtonSprite, 56, 56, "OnLevelUpButton", "+");
    AddButton(prefab, "LevelDownButton", 0, -406, -260, kButtonSprite, 56, 56, "OnLevelDownButton", "-");
    AddSprite(prefab, MakeNode("BattleFrame", 0, 0, 226), kPanelSprite, 220, 28, 1, kNineSlice);
    const int frame = static_cast<int>(prefab.nodes.size()) - 1;
    // The section picture belongs to the battle layout: it goes with the frame.
    AddSprite(prefab, MakeNode("WaveSection", frame, -150, 0), "WaveSection1", 40, 28, 2);
    AddSprite(prefab, MakeNode("WaveMarker", frame, -91, 0), kWhiteSprite, 6, 20, 3);
}

void OptionsPanel(Prefab& prefab)
{
    AddSprite(prefab, MakeNode("OptionsFrame", 0), kPanelSprite, 480, 340, 0, kNineSlice);
    const char* rows[] = {"Music", "Effects", "Vibration"};
    for (int i = 0; i < 3; ++i)
    {
        const double y = 100 - 70 * i;
        const std::string row = rows[i];
        AddText(prefab, MakeNode(row + "Title", 0, -100, y), row, 28, 200, 2);
        AddText(prefab, MakeNode(row + "Label", 0, 60, y), "ON", 28, 80, 2);
        AddButton(prefab, row + "Button", 0, 160, y, "OptionOn", 64, 48, ("On" + row + "Button").c_str());
    }
    AddButton(prefab, "QuitButton", 0, -90, -120, kButtonSprite, 160, 56, "OnQuitButton", "Quit");
    AddButton(prefab, "CloseButton", 0, 90, -120, kButtonSprite, 160, 56, "OnCloseButton", "Close");
    AddButton(prefab, "CloseButtonB", 0, 220, 150, kButtonSprite, 48, 48, "OnCloseButtonB", "X");
}

void ConfirmDialog(Prefab& prefab)
{
    // The message is the second child: the dialog reads it by index.
    AddSprite(prefab, MakeNode("DialogFrame", 0), kPanelSprite, 420, 220, 0, kNineSlice);
    AddText(prefab, MakeNode("Message", 0, 0, 40), "", 26, 380, 2);
    AddButton(prefab, "ConfirmButton", 0, 108, -54, kButtonSprite, 180, 56, "OnConfirmButton", "OK");
    AddButton(prefab, "CancelButton", 0, -108, -54, kButtonSprite, 180, 56, "OnCancelButton", "Cancel");
}
} // namespace

void AddSprite(Prefab& prefab, Node node, const char* sprite, int width, int height, int depth, int drawMode)
{
    node.components.push_back(SpriteWidget({sprite,
                                            width,
                                            height,
                                            depth,
                                            {kWhite[0], kWhite[1], kWhite[2], kWhite[3]},
                                            drawMode,
                                            kHorizontalBar}));
    prefab.nodes.push_back(node);
}

int AddText(Prefab& prefab, Node node, const std::string& text, int fontSize, int width, int depth)
{
    node.components.push_back(TextWidget(text, fontSize, width, fontSize + 8, depth));
    prefab.nodes.push_back(node);
    return static_cast<int>(prefab.nodes.size()) - 1;
}

int AddOutlinedText(Prefab& prefab, Node node, const std::string& text, int fontSize, int width, int depth)
{
    node.components.push_back(OutlinedTextWidget(text, fontSize, width, fontSize + 8, depth));
    prefab.nodes.push_back(node);
    return static_cast<int>(prefab.nodes.size()) - 1;
}

int AddButton(Prefab& prefab, const std::string& name, int parent, double x, double y, const char* sprite,
              int width, int height, const char* handler, const std::string& caption)
{
    Node node = MakeNode(name, parent, x, y);
    Component collider;
    collider.classID = kBoxColliderClassID;
    collider.nativeFields = {"m_Enabled = true", "m_Size = { x = " + std::to_string(width) +
                                                     ", y = " + std::to_string(height) + ", z = 1 }"};
    node.components.push_back(collider);
    node.components.push_back(SpriteWidget({sprite, width, height, 5, {1, 1, 1, 1}, kNineSlice, 0}));
    node.components.push_back(KitBehaviour(
        "UIPushButton",
        {"onClick = [{ m_Target = &" + prefab.label + "N0C0, m_MethodName = " + Quoted(handler) + " }]"}));
    prefab.nodes.push_back(node);
    const int index = static_cast<int>(prefab.nodes.size()) - 1;
    if (!caption.empty())
        AddText(prefab, MakeNode("Caption", index), caption, 24, width - 8, 6);
    return index;
}

void AddBattleScreenContents(Prefab& prefab)
{
    if (prefab.path == kBattleHudPath)
        BattleHud(prefab);
    else if (prefab.path == kSkillBarPath)
        SkillBar(prefab);
    else if (prefab.path == kStatusPanelPath)
        StatusPanel(prefab);
    else if (prefab.path == kOptionsPanelPath)
        OptionsPanel(prefab);
    else if (prefab.path == kConfirmDialogPath)
        ConfirmDialog(prefab);
}
} // namespace gamedata
