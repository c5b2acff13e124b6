// The interface's generated data folder on a running player: the player's start-up on it,
// then a fixture (Scripts/) that loads every prefab by its resource path and describes it. The
// game's whole folder (the world too) with the same fixture: the actor prefabs copied and
// driven, frames pumped with the 2D physics step.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Platform/Device/TouchInput.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/InputManager.h"

namespace
{
NullGfxDevice g_Device;

// The player's start-up on a data folder; the interface's folder loads its first level.
void StartEngine(const char* folder = VEXEL_GAME_UI_LOAD_DATA, bool firstLevel = true)
{
    RuntimeInitialize();
    const core::string managed = AppendPathName(folder, kManagedFolderName);
    InstallEngineModuleStartups();
    ASSERT_TRUE(InitializeScriptingRuntime({managed}, managed));
    ASSERT_TRUE(PlayerInitEngineNoGraphics(folder, folder));
    SetGfxDevice(&g_Device);
    ASSERT_TRUE(PlayerInitEngineGraphics());
    if (firstLevel)
        LoadFirstLevel();
}

std::vector<std::string> CallTexts(const char* className, const char* methodName)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("GameDataTests", className);
    EXPECT_NE(klass, nullptr) << className;
    auto results =
        reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, className, methodName, nullptr));
    std::vector<std::string> texts;
    for (size_t i = 0; i < GetScriptingArrayLength(results); ++i)
        texts.push_back(
            ScriptingStringToStd(static_cast<ScriptingStringPtr>(ScriptingArrayGetPtrElement(results, i)))
                .c_str());
    return texts;
}
} // namespace

TEST(GameUiLoad, PrefabsAreFoundByTheirResourcePaths)
{
    StartEngine();
    struct Case
    {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"UI/InterfaceRoot", "InterfaceRoot 8 InterfaceCamera Backdrop CoverLayer"},
        {"UI/Screens/BattleHud", "BattleHudPanel 8 LevelIcon LevelLabel ComboGauge"},
        {"UI/Screens/SkillBar", "SkillButtonBar 8 SkillTrack SkillFill SkillButton"},
        {"UI/Screens/StatusPanel",
         "BattleStatusPanel 8 Kills GoldCoin GoldLabel LeaveButton OptionsButton PauseButton "
         "LevelButtonsLabel LevelUpButton LevelDownButton BattleFrame"},
        {"UI/Screens/UpgradeList",
         "UpgradeListPanel 8 UpgradeFrame CharacterTitle CharacterCost CharacterButton LevelLabel "
         "NextLevelLabel SkillTitle SkillCost SkillButton SkillBar TouchTitle TouchCost TouchButton "
         "TouchBar CloseButton"},
        {"UI/Screens/OptionsPanel",
         "OptionsPanel 8 OptionsFrame MusicTitle MusicLabel MusicButton EffectsTitle "
         "EffectsLabel EffectsButton VibrationTitle VibrationLabel VibrationButton "
         "QuitButton CloseButton CloseButtonB"},
        {"UI/Screens/StageSelect",
         "StageSelectPanel 8 Stage_Entry_1 Stage_Entry_2 Stage_Entry_3 Stage_Entry_4 Stage_Entry_5 "
         "Stage_Entry_6 Stage_Entry_7 Stage_Entry_8 Stage_Entry_9 CloseButton"},
        {"UI/Screens/ConfirmDialog", "ConfirmDialogPanel 8 DialogFrame Message ConfirmButton CancelButton"},
        {"UI/Screens/OpeningScreen", "OpeningScreen 8 OpeningShade TapPrompt Title"},
        {"UI/Effects/FloatingText", "FloatingText 8"},
        {"UI/Effects/ZoomText", "ZoomText 8"},
        {"UI/Effects/TargetGauge", "TargetGauge 8 GaugeFrame TrailBar HealthBar"},
        {"UI/GameAtlas", "GameAtlas 8"},
        {"UI/LabelFont", "LabelFont 8"},
        {"UI/HomeButtons", "HomeButtons 8 StageSelectButton UpgradeListButton"},
        {"UI/Missing", "null"},
        {"screen roots in the UI root", "1"},
        {"event cameras in the UI root", "1"},
        {"cameras in the UI root", "1"},
        {"sprites in the UI root (backdrop, title, cover)", "3"},
        {"labels in the opening screen (the prompt, the name)", "2"},
        {"sprites in the gauge", "3"},
        {"gauge behaviours in the gauge", "1"},
        {"atlas behaviours", "1"},
        {"bitmap fonts", "1"},
        {"colliders in the stage select (entries, close)", "10"},
        {"colliders in the upgrade list (buy, close)", "4"},
        {"colliders of the home buttons", "2"},
    };
    const std::vector<std::string> actual = CallTexts("InterfaceResourceCases", "Load");
    ASSERT_EQ(std::size(cases), actual.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(cases[i].expected, actual[i]) << cases[i].call;
}

// The battle's texts keep clear of the HUD: a gold-gain text crosses no button, a damage number
// stops below the top strip's widgets.
TEST(GameUiLoad, TheBattlesTextsCrossNoButtonAndNoBar)
{
    StartEngine();
    EXPECT_EQ(CallTexts("InterfaceResourceCases", "TextsKeepClear"), std::vector<std::string>{});
}

// The director's start-up on the built prefabs, at the start-up screen size, then the opening
// screen over frames of 0.1 s.
TEST(GameUiLoad, TheDirectorAndTheOpeningScreenRunOnTheBuiltPrefabs)
{
    StartEngine();
    SetScriptFrameRate(10);
    const std::vector<std::string> started = CallTexts("DirectorPrefabCases", "Start");
    const std::vector<std::string> expected = {
        // The UI root keeps 600 units tall, the width following the screen.
        "1024x600 yes no 600",
        // The backdrop is the opening screen, over the screens and under the cover.
        "Backdrop yes 1056x632 500",
        // An inactive cover counts as fully shown.
        "ScreenCover yes 2400x1200 1000 no 1",
        "8",
        "7",
        "0 28 yes 200x40",
        "+0 32 yes 300x48",
        "GaugeFrame yes 64x10 20, TrailBar yes 60x6 21, HealthBar yes 60x6 22",
        "GaugeFrame 0, TrailBar 0, HealthBar 0",
        "Tap to start 32 yes 400x48",
    };
    EXPECT_EQ(expected, started);

    // The pop: up to 1.2, down to 0.8, back to 1.
    for (int frame = 0; frame < 30; ++frame)
    {
        PumpScriptFrame();
        CallTexts("DirectorPrefabCases", "Sample");
    }
    EXPECT_EQ((std::vector<std::string>{"Title", "1.20", "1.00"}),
              CallTexts("DirectorPrefabCases", "Popped"));

    // The cover rises to 1 in 13 frames and stays shown.
    CallTexts("DirectorPrefabCases", "Cover");
    for (int frame = 0; frame < 13; ++frame)
        PumpScriptFrame();
    EXPECT_EQ((std::vector<std::string>{"yes", "yes", "1.00"}), CallTexts("DirectorPrefabCases", "Covered"));
}

// The director's start-up on the built prefabs and a first frame: the pop-ups and the menus
// stay hidden, and the opening screen is drawn over every screen that is up; the cover is down.
TEST(GameUiLoad, TheBuiltInterfaceStartsOnTheOpeningScreenAlone)
{
    StartEngine();
    CallTexts("StartScreenCases", "Start");
    PumpScriptFrame();
    const std::vector<std::string> expected = {
        // Beneath the opening screen; the stage director hides the battle's at the title.
        "BattleHudPanel SkillButtonBar BattleStatusPanel",
        "opening yes",
        "cover no",
        // The pop-ups' panels over the damage texts' and gauges' (5), under the gold texts' (50).
        "panels InterfaceRoot(Clone) 0, CoverLayer 100, "
        "OptionsPanel(Clone) 10, ConfirmDialogPanel(Clone) 16, PopupLayer 5, TopLayer 50",
        "over yes",
    };
    EXPECT_EQ(expected, CallTexts("StartScreenCases", "Shown"));
}

// Each screen that opens over another draws over all of it: by widget depth in the root's
// panel, and by their own panels for the options and the dialog.
TEST(GameUiLoad, ScreensThatOpenOverOthersDrawOverThem)
{
    StartEngine();
    CallTexts("StartScreenCases", "Start");
    PumpScriptFrame();
    const std::vector<std::string> expected = {
        "BattleStatusPanel under StageSelectPanel yes",  "BattleHudPanel under UpgradeListPanel yes",
        "SkillButtonBar under OptionsPanel yes",         "UpgradeListPanel under ConfirmDialogPanel yes",
        "StageSelectPanel under ConfirmDialogPanel yes", "OptionsPanel under ConfirmDialogPanel yes",
        "BattleStatusPanel under OptionsPanel yes",
    };
    EXPECT_EQ(expected, CallTexts("StartScreenCases", "Stacking"));
}

// The opening screen's prompt as the kit lays it out: each letter's quad samples the glyph's
// own texels of the atlas, its size, white and inked, nothing of the sprites around it.
TEST(GameUiLoad, ALabelsGlyphQuadsSampleTheirOwnAtlasTexels)
{
    StartEngine();
    CallTexts("StartScreenCases", "Start");
    PumpScriptFrame();
    std::vector<std::string> expected = {"Tap to start: 10 quads for 10 letters"};
    for (char letter : std::string("Taptostart"))
        expected.push_back(std::string(1, letter) + " ok");
    EXPECT_EQ(expected, CallTexts("StartScreenCases", "Glyphs"));
}

// The stage select and the upgrade list as the director creates them, driven by a stage
// director with set fields: 3 stages unlocked, stage 1 current, gold 100, each price 100 but
// the skill's at 101.
TEST(GameUiLoad, TheHomeMenusBindOnTheBuiltPrefabs)
{
    StartEngine();
    CallTexts("DirectorPrefabCases", "Start");
    const std::vector<std::string> expected = {
        "no no",
        "no no no yes yes yes yes yes yes",
        // A locked entry plays the sound only.
        "1 0",
        // The highlight moves from 2 to 3; a second tap on 3 starts it and hides the menu.
        "3 no yes",
        "3 no",
        "5 no",
        "Lv.98 Lv.99 SkillFill 0.96284 TouchFill",
        "CharacterButton yes 100, SkillButton no 101, TouchButton yes 100",
        "6 yes",
        "7 no",
        "StageSelectButton 1 UpgradeListButton 1",
        "8 10",
        "8 10",
    };
    EXPECT_EQ(expected, CallTexts("DirectorPrefabCases", "Menus"));
}

// Two taps a frame apart on the built opening screen: one button sound, one cover; once covered
// the screen goes and the uncover runs, then the cover is gone too.
TEST(GameUiLoad, TwoQuickTapsOnTheBuiltOpeningScreenPlayOneSoundAndCoverOnce)
{
    StartEngine();
    SetScriptFrameRate(10);
    ASSERT_EQ(CallTexts("DirectorPrefabCases", "Start").size(), 10u);
    PumpScriptFrame();
    CallTexts("DirectorPrefabCases", "FirstTap");
    PumpScriptFrame();
    // Sounds, cover routines, takes taps, screen shown, cover shown.
    EXPECT_EQ((std::vector<std::string>{"1", "1", "no", "yes", "yes"}),
              CallTexts("DirectorPrefabCases", "SecondTap"));
    for (int frame = 0; frame < 20; ++frame)
        PumpScriptFrame();
    EXPECT_EQ((std::vector<std::string>{"1", "2", "no", "no", "yes"}),
              CallTexts("DirectorPrefabCases", "Tapped"));
    for (int frame = 0; frame < 20; ++frame)
        PumpScriptFrame();
    EXPECT_EQ((std::vector<std::string>{"1", "2", "no", "no", "no"}),
              CallTexts("DirectorPrefabCases", "Tapped"));
}

// The actors' generated skeleton and atlas files through the rig's own readers: every motion,
// event, look and skin the actors ask for is there and every set's quads read inside the page.
TEST(GameUiLoad, TheActorsSkeletonsLoadWithTheNamesTheActorsUse)
{
    StartEngine();
    setenv("VEXEL_GAME_RIG_FILES", VEXEL_GAME_RIG_FILES, 1);
    const std::vector<std::string> expected = {"Character ok", "Monster0 ok", "Monster1 ok",
                                               "Monster2 ok",  "Monster3 ok", "Boss ok"};
    EXPECT_EQ(expected, CallTexts("RigFileCases", "CheckAll"));
}

// The actor prefabs of the game's whole folder, copied with a stage director that counts what
// they show and a battle camera. No level is loaded: the scene's own director stays out.
void StartWorld()
{
    StartEngine(VEXEL_GAME_WORLD_LOAD_DATA, false);
    SetScriptFrameRate(60);
    ASSERT_EQ((std::vector<std::string>{"yes"}), CallTexts("ActorPrefabCases", "Start"));
}

// The pointer at a screen point the fixture answers ("x y").
void PointAt(const std::vector<std::string>& point)
{
    ASSERT_EQ(point.size(), 2u);
    GetInputManager().SetMousePosition(Vector2f(std::stof(point[0]), std::stof(point[1])));
}

TEST(GameUiLoad, TheActorPrefabsCarryWhatTheActorsFindAtStartUp)
{
    StartWorld();
    const std::vector<std::string> expected = {
        // Name, layer, the touch box on the root (size, centre, solid), anchor, ground, child 0,
        // the skeleton found, a crossfade of its asset.
        "Monster0(Clone) 12 box 100x120 at 0,60 yes anchor ground Skeleton yes hit>death_tumble 0.1",
        "Monster1(Clone) 12 box 110x132 at 0,66 yes anchor ground Skeleton yes hit>death_tumble 0.1",
        "Monster2(Clone) 12 box 120x144 at 0,72 yes anchor ground Skeleton yes hit>death_tumble 0.1",
        "Monster3(Clone) 12 box 130x156 at 0,78 yes anchor ground Skeleton yes hit>death_tumble 0.1",
        "Boss(Clone) 12 box 160x192 at 0,96 yes anchor ground Skeleton yes hit>death_tumble 0.1",
        // The trigger circle on a kinematic body, both overlays found.
        "Character(Clone) 11 circle 230 at 0,100 yes kinematic yes anchor ground Skeleton yes yes yes "
        "run>idle 0.2",
        // Skill B's strikes, one flip book each.
        "burst yes",
        "skill 400 230",
    };
    EXPECT_EQ(expected, CallTexts("ActorPrefabCases", "Parts"));
}

// The director's touch ray from the battle camera through the pointer: at a monster's
// projected centre it finds that monster, which takes the touch (health down, one damage
// text); just above its box it finds nothing. The last monster stands inside the
// character's trigger circle, which the ray passes through.
TEST(GameUiLoad, TheTouchRayHitsEachMonsterAtItsProjectedCentre)
{
    StartWorld();
    const struct
    {
        const char* aim;
        const char* expected;
    } cases[] = {
        {"AimCentre", "Monster0(Clone) Monster0(Clone) yes 1 1"},
        {"AimCentre", "Monster1(Clone) Monster1(Clone) yes 1 1"},
        {"AimCentre", "Monster2(Clone) Monster2(Clone) yes 1 1"},
        {"AimCentre", "Monster3(Clone) Monster3(Clone) yes 1 1"},
        {"AimCentre", "Boss(Clone) Boss(Clone) yes 1 1"},
        {"AimCentre", "Monster0(Clone) Monster0(Clone) yes 1 1"},
    };
    for (const auto& c : cases)
    {
        PointAt(CallTexts("ActorPrefabCases", c.aim));
        EXPECT_EQ((std::vector<std::string>{c.expected}), CallTexts("ActorPrefabCases", "Touch")) << c.aim;
    }
}

TEST(GameUiLoad, ATouchJustAboveAMonsterFindsNothing)
{
    StartWorld();
    for (const char* name :
         {"Monster0(Clone)", "Monster1(Clone)", "Monster2(Clone)", "Monster3(Clone)", "Boss(Clone)"})
    {
        PointAt(CallTexts("ActorPrefabCases", "AimAbove"));
        EXPECT_EQ((std::vector<std::string>{std::string(name) + " null no 0 0"}),
                  CallTexts("ActorPrefabCases", "Touch"));
    }
}

// A monster walking in from x = 300 at the character's height, frames of 1/60 s with the 2D
// step after the fixed update: the trigger's first enter comes within a frame's walk inside
// radius 230 and hits the monster; after its recoil it walks in again, one hit per enter.
TEST(GameUiLoad, TheCharactersTriggerMeetsAMonsterWalkingIntoIt)
{
    StartWorld();
    ASSERT_EQ(CallTexts("ActorPrefabCases", "WalkStart").size(), 1u);
    for (int frame = 0; frame < 150; ++frame)
    {
        PumpScriptFrame();
        Physics2DFixedUpdateHook();
        CallTexts("ActorPrefabCases", "WalkSample");
    }
    const std::vector<std::string> expected = {"enters yes", "first within one step yes",
                                               "one hit per enter yes", "alternating yes"};
    EXPECT_EQ(expected, CallTexts("ActorPrefabCases", "Walked"));
}

// The game's first level on its whole folder: the director's start-up copies the character
// (its trigger off on the title) and pools ten monsters of each walking kind, every copy with
// its touch box.
TEST(GameUiLoad, TheGamesStartUpCopiesTheActorsFromTheBuiltPrefabs)
{
    StartEngine(VEXEL_GAME_WORLD_LOAD_DATA, true);
    SetScriptFrameRate(60);
    for (int frame = 0; frame < 5; ++frame)
    {
        PumpScriptFrame();
        Physics2DFixedUpdateHook();
    }
    EXPECT_EQ((std::vector<std::string>{"Character(Clone) 11 230 no", "40 40"}),
              CallTexts("ActorPrefabCases", "GameStart"));
}

// Stage 1 on the game's own director, no input: the intro ends in the battle state and the
// walking monsters die on the character's trigger alone, paying their gold.
TEST(GameUiLoad, TheCharactersTriggerKillsMonstersInTheGamesOwnBattle)
{
    StartEngine(VEXEL_GAME_WORLD_LOAD_DATA, true);
    SetScriptFrameRate(60);
    PumpScriptFrame();
    CallTexts("ActorPrefabCases", "BattleStart");
    for (int frame = 0; frame < 60 * 30; ++frame)
    {
        PumpScriptFrame();
        Physics2DFixedUpdateHook();
        CallTexts("ActorPrefabCases", "BattleSample");
    }
    EXPECT_EQ((std::vector<std::string>{"state 1", "kills yes", "gold yes"}),
              CallTexts("ActorPrefabCases", "Battled"));
}

// The game's own level: its main camera follows its root when the root moves back from the
// title's place, so world points keep their pixels.
TEST(GameUiLoad, TheLoadedMainCameraFollowsItsRoot)
{
    StartEngine(VEXEL_GAME_WORLD_LOAD_DATA, true);
    SetScriptFrameRate(60);
    PumpScriptFrame();
    EXPECT_EQ((std::vector<std::string>{"0"}), CallTexts("ActorPrefabCases", "CameraRootToTitle"));
    for (int frame = 0; frame < 3; ++frame)
    {
        PumpScriptFrame();
        Physics2DFixedUpdateHook();
    }
    EXPECT_EQ((std::vector<std::string>{"0", "0", "300"}),
              CallTexts("ActorPrefabCases", "CameraAfterRootMoves"));
}

// One finger going down at a screen point on the frames it is set; none otherwise.
class OneTouchDown final : public TouchInput
{
public:
    bool down = false;
    Vector2f at;

    int32_t GetTouchCount() const override { return down ? 1 : 0; }
    bool GetTouch(int32_t index, Touch& touch) const override
    {
        if (!down || index != 0)
            return false;
        touch = Touch();
        touch.position = touch.rawPosition = at;
        touch.tapCount = 1;
        touch.phase = 0;
        return true;
    }
    int32_t GetAccelerationCount() const override { return 0; }
    bool GetAcceleration(int32_t, AccelerationSample&) const override { return false; }
    Vector3f GetLastAcceleration() const override { return Vector3f(0.0f, 0.0f, 0.0f); }
};

// Stage 1 on the game's own director: once the battle runs, a finger goes down on the
// projected centre of a monster walking in the field's middle; the director's touch routine
// and ray find it and it takes the touch.
TEST(GameUiLoad, AFingerOnAWalkingMonsterInTheGamesOwnBattleTouchesIt)
{
    StartEngine(VEXEL_GAME_WORLD_LOAD_DATA, true);
    SetScriptFrameRate(60);
    OneTouchDown finger;
    SetTouchInput(&finger);
    PumpScriptFrame();
    CallTexts("ActorPrefabCases", "BattleStart");
    std::vector<std::string> target;
    for (int frame = 0; frame < 60 * 20 && target.empty(); ++frame)
    {
        PumpScriptFrame();
        Physics2DFixedUpdateHook();
        target = CallTexts("ActorPrefabCases", "TouchTarget");
    }
    ASSERT_EQ(target.size(), 2u) << "no monster walked in the field's middle";
    finger.at = Vector2f(std::stof(target[0]), std::stof(target[1]));
    PointAt(target);
    finger.down = true;
    PumpScriptFrame();
    Physics2DFixedUpdateHook();
    finger.down = false;
    PumpScriptFrame();
    SetTouchInput(nullptr);
    EXPECT_EQ((std::vector<std::string>{"touched yes"}), CallTexts("ActorPrefabCases", "TouchTaken"));
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    const int result = RUN_ALL_TESTS();
    // The engine and the managed runtime stay up to the end; the process leaves without
    // their shutdown.
    std::fflush(stdout);
    std::_Exit(result);
}
