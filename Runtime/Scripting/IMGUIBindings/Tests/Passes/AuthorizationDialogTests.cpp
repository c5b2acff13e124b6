// The user-authorization dialog through real GUI passes: the manager makes the dialog's hidden
// object while a request waits, the pass sends its events to the dialog alone, the dialog's
// window and buttons answer the request, and the next pass removes the object.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Platform/Device/UserAuthorizationManager.h"
#include "Runtime/Scripting/IMGUIBindings/Tests/Passes/GUIPassTest.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Serialize/AsyncOperation.h"

namespace
{
// Camera and microphone (1 and 2) are granted from start-up, so only other kinds can wait for
// the user, and the dialog describes only those two. The dialog's mode query is answered with
// the pending kinds two bits down: a request for 4, 8 or 12 shows as camera, microphone or
// both, one for 16 as a kind the dialog cannot describe.
int32_t ModeShownToTheDialog()
{
    return GetUserAuthorizationManager().GetPendingMode() >> 2;
}

const ScriptingClassCalls kApplication("VexelEngine.Application");
const ScriptingInternalCall kModeStandIn[] = {
    kApplication.Call("GetUserAuthorizationRequestMode_Internal", &ModeShownToTheDialog),
};

const char* const kTooSmall = "The screen is too small for the access request dialog: the request is denied";

class AuthorizationDialogTest : public GUIPassTest
{
protected:
    void AddStandInCalls() override { AddScriptingInternalCalls(kModeStandIn); }

    void SetUp() override
    {
        GUIPassTest::SetUp();
        GetScreenManager()->SetWidthAndHeight(1024.0f, 768.0f);
        CallFixture("DialogFixtures", "CountProbeCalls");
    }

    void TearDown() override
    {
        for (AsyncOperation* operation : m_Operations)
            operation->Release();
        GUIPassTest::TearDown();
    }

    AsyncOperation* Request(int32_t mode)
    {
        AsyncOperation* operation = GetUserAuthorizationManager().RequestUserAuthorization(mode);
        m_Operations.push_back(operation);
        return operation;
    }

    static GameObject* DialogObject()
    {
        const int32_t id = GetUserAuthorizationManager().GetDialogInstanceID();
        return id != 0 ? static_cast<GameObject*>(FindObjectInInstanceIDMap(id)) : nullptr;
    }

    static MonoBehaviour* DialogBehaviour()
    {
        GameObject* dialog = DialogObject();
        return dialog != nullptr
                   ? static_cast<MonoBehaviour*>(dialog->QueryComponentExactClassID(ClassID::MonoBehaviour))
                   : nullptr;
    }

    static ScriptingArrayPtr DialogResults(const char* method, MonoBehaviour* dialog = nullptr)
    {
        std::vector<void*> arguments;
        if (dialog != nullptr)
            arguments.push_back(dialog->GetInstance());
        return reinterpret_cast<ScriptingArrayPtr>(CallFixture("DialogFixtures", method, arguments));
    }

    static void ExpectProbeCalls(double calls)
    {
        const FixtureCase cases[] = {{"probe calls", calls}};
        ExpectFixtureCases(cases, DialogResults("ProbeCalls"));
    }

    // Presses and releases the mouse at a point.
    static void Click(double x, double y)
    {
        Input(kGUIMouseDown, static_cast<float>(x), static_cast<float>(y));
        Input(kGUIMouseUp, static_cast<float>(x), static_cast<float>(y));
    }

    std::vector<AsyncOperation*> m_Operations;
};

TEST_F(AuthorizationDialogTest, RequestsForGrantedKindsFinishAtOnceAndShowNoDialog)
{
    for (const int32_t mode : {1, 2, 3})
    {
        EXPECT_TRUE(Request(mode)->IsDone()) << mode;
        Repaint(0, 0);
        EXPECT_EQ(GetUserAuthorizationManager().GetDialogInstanceID(), 0) << mode;
    }
    // Each repaint is a layout and a repaint event of the probe.
    ExpectProbeCalls(6);
}

TEST_F(AuthorizationDialogTest, AWaitingRequestShowsAHiddenDialogThatAloneTakesTheEvents)
{
    AsyncOperation* operation = Request(12);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(DialogObject(), nullptr);

    Repaint(0, 0);
    GameObject* dialog = DialogObject();
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->GetName(), "");
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_EQ(dialog->GetHideFlags(), 1u);
    ASSERT_EQ(dialog->GetComponentCount(), 2);
    EXPECT_EQ(dialog->GetComponentClassIDAtIndex(0), ClassID::Transform);
    EXPECT_EQ(dialog->GetComponentClassIDAtIndex(1), ClassID::MonoBehaviour);
    MonoScript* script = GetMonoScript(DialogBehaviour()->GetScriptInstanceID());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptClassName(), "UserAuthorizationDialog");

    // The window's body runs from the pass after the one that made the window.
    Repaint(0, 0);
    Input(kGUIMouseDown, 5, 5);
    EXPECT_EQ(DialogObject(), dialog);
    EXPECT_FALSE(operation->IsDone());
    ExpectProbeCalls(0);
    const FixtureCase window[] = {{"x", 320}, {"y", 307}, {"width", 385}, {"height", 155}};
    ExpectFixtureCases(window, DialogResults("WindowRect", DialogBehaviour()));
    // The icon and the question, the kinds asked for, the row of three buttons and a space.
    const FixtureCase layout[] = {{"entries", 3}, {"header row", 2}, {"kinds", -1}, {"button row", 4}};
    ExpectFixtureCases(layout, DialogResults("Layout"));
}

TEST_F(AuthorizationDialogTest, EachButtonAnswersAndTheNextPassRemovesTheDialog)
{
    struct Case
    {
        int32_t mode;
        int button;
        bool granted;
    };
    // Deny; always allow; allow (4 is still open after the first answer, 8 granted by the second).
    const Case cases[] = {{4, 0, false}, {8, 1, true}, {12, 2, true}};
    double probeCalls = 0;
    for (const Case& c : cases)
    {
        AsyncOperation* operation = Request(c.mode);
        Repaint(0, 0);
        Repaint(0, 0);
        const int32_t dialogID = GetUserAuthorizationManager().GetDialogInstanceID();
        ASSERT_NE(dialogID, 0) << c.mode;
        const std::vector<double> centres = FixtureDoubles(DialogResults("ButtonCentres", DialogBehaviour()));
        ASSERT_EQ(centres.size(), 6u);
        Click(centres[2 * c.button], centres[2 * c.button + 1]);
        EXPECT_TRUE(operation->IsDone()) << c.mode;
        EXPECT_EQ(GetUserAuthorizationManager().GetPendingMode(), 0) << c.mode;
        EXPECT_EQ(GetUserAuthorizationManager().HasUserAuthorization(c.mode), c.granted) << c.mode;

        Repaint(0, 0);
        EXPECT_EQ(FindObjectInInstanceIDMap(dialogID), nullptr) << c.mode;
        EXPECT_EQ(GetUserAuthorizationManager().GetDialogInstanceID(), 0) << c.mode;
        // Only the pass that removed the dialog reached the probe.
        probeCalls += 2;
        ExpectProbeCalls(probeCalls);
    }
    EXPECT_TRUE(GetUserAuthorizationManager().HasUserAuthorization(4));
}

TEST_F(AuthorizationDialogTest, AScreenSmallerThanTheWindowDeniesWithoutShowingIt)
{
    struct Case
    {
        float width;
        float height;
    };
    const Case cases[] = {{384, 768}, {1024, 154}};
    for (const Case& c : cases)
    {
        GetScreenManager()->SetWidthAndHeight(c.width, c.height);
        LogCapture log;
        AsyncOperation* operation = Request(12);
        Repaint(0, 0);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{kTooSmall}) << c.width;
        EXPECT_TRUE(operation->IsDone()) << c.width;
        EXPECT_FALSE(GetUserAuthorizationManager().HasUserAuthorization(12)) << c.width;
        EXPECT_FALSE(GetIMGUIManager()->HasModalWindow()) << c.width;
        Repaint(0, 0);
        EXPECT_EQ(DialogObject(), nullptr) << c.width;
    }
}

TEST_F(AuthorizationDialogTest, ARequestForKindsTheDialogCannotNameIsDenied)
{
    LogCapture log;
    AsyncOperation* operation = Request(16);
    Repaint(0, 0);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"The access request dialog cannot name the kinds of access "
                                       "asked for (4): the request is denied"});
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(GetUserAuthorizationManager().HasUserAuthorization(16));
    EXPECT_FALSE(GetIMGUIManager()->HasModalWindow());
}

TEST_F(AuthorizationDialogTest, WithoutTheDialogsScriptARequestIsDeniedAtOnce)
{
    // Built-in tables that hold nothing: the dialog's script cannot be found.
    DestroyBuiltinResourceTables();
    CreateBuiltinResourceTables();
    LogCapture log;
    AsyncOperation* operation = Request(12);
    EXPECT_EQ(GetUserAuthorizationManager().ShowAuthorizationDialogIfNeeded(), nullptr);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"The user authorization dialog cannot be shown without its "
                                       "script; the request is denied."});
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(GetUserAuthorizationManager().HasUserAuthorization(12));
    EXPECT_EQ(GetUserAuthorizationManager().GetDialogInstanceID(), 0);
}

TEST_F(AuthorizationDialogTest, WithNothingPendingTheWindowShowsItsHeaderAndNoButtons)
{
    // A dialog nobody asked for: nothing waits, so the manager leaves the pass alone.
    auto* script = static_cast<MonoScript*>(
        GetBuiltinResourceTable().GetResource(ClassID::MonoScript, "UserAuthorizationDialog"));
    ASSERT_NE(script, nullptr);
    GameObject& object = m_Scene.CreateGameObject("Dialog");
    auto* dialog =
        static_cast<MonoBehaviour*>(AddComponentUnchecked(object, ClassID::MonoBehaviour, nullptr, script));
    ASSERT_NE(dialog, nullptr);
    dialog->SetEnabled(true);

    Repaint(0, 0);
    Repaint(0, 0);
    const FixtureCase layout[] = {{"entries", 1}, {"header row", 2}};
    ExpectFixtureCases(layout, DialogResults("Layout"));
    ExpectProbeCalls(4);
}
} // namespace
