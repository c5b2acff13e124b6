// The interface's generated data folder on a running player: the player's start-up on it,
// then a fixture (Scripts/) that loads every prefab by its resource path and describes it.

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
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerStartup.h"

namespace
{
NullGfxDevice g_Device;

void StartEngine()
{
    RuntimeInitialize();
    const core::string managed = AppendPathName(VEXEL_GAME_UI_LOAD_DATA, kManagedFolderName);
    InstallEngineModuleStartups();
    ASSERT_TRUE(InitializeScriptingRuntime({managed}, managed));
    ASSERT_TRUE(PlayerInitEngineNoGraphics(VEXEL_GAME_UI_LOAD_DATA, VEXEL_GAME_UI_LOAD_DATA));
    SetGfxDevice(&g_Device);
    ASSERT_TRUE(PlayerInitEngineGraphics());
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
        {"UI/InterfaceRoot", "InterfaceRoot 8 InterfaceCamera Backdrop ScreenCover"},
        {"UI/Screens/BattleHud", "BattleHudPanel 8"},
        {"UI/Screens/SkillBar", "SkillButtonBar 8"},
        {"UI/Screens/StatusPanel", "BattleStatusPanel 8"},
        {"UI/Screens/UpgradeList", "UpgradeListPanel 8"},
        {"UI/Screens/OptionsPanel", "OptionsPanel 8"},
        {"UI/Screens/StageSelect", "StageSelectPanel 8"},
        {"UI/Screens/ConfirmDialog", "ConfirmDialogPanel 8"},
        {"UI/Screens/OpeningScreen", "OpeningScreen 8 OpeningShade Title TapPrompt"},
        {"UI/Effects/FloatingText", "FloatingText 8"},
        {"UI/Effects/ZoomText", "ZoomText 8"},
        {"UI/Effects/TargetGauge", "TargetGauge 8 GaugeFrame TrailBar HealthBar"},
        {"UI/GameAtlas", "GameAtlas 8"},
        {"UI/LabelFont", "LabelFont 8"},
        {"UI/Missing", "null"},
        {"screen roots in the UI root", "1"},
        {"event cameras in the UI root", "1"},
        {"cameras in the UI root", "1"},
        {"sprites in the UI root (backdrop, cover)", "2"},
        {"labels in the opening screen", "1"},
        {"sprites in the gauge", "3"},
        {"gauge behaviours in the gauge", "1"},
        {"atlas behaviours", "1"},
        {"bitmap fonts", "1"},
    };
    const std::vector<std::string> actual = CallTexts("InterfaceResourceCases", "Load");
    ASSERT_EQ(std::size(cases), actual.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(cases[i].expected, actual[i]) << cases[i].call;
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
