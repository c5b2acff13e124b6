// What script behaviours become for the cameras, the GUI and the audio module while they
// are added to the managers: image filters, GUI callbacks and audio filters.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Scripting/ScriptClasses/ScriptGUIHooks.h"
#include "Runtime/Scripting/ScriptClasses/ScriptRenderHooks.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"

using namespace scripttest;

namespace
{
// The render, GUI and audio recorders all append here, so one list shows the order of calls across
// them. It starts empty since each test has its own process; a test with a second phase clears it
// between the phases.
std::vector<std::string> g_Calls;

std::string NameOf(const Component& component)
{
    return component.GetGameObject().GetName();
}

ScriptRenderHooks RecordingRenderHooks()
{
    ScriptRenderHooks hooks;
    // The entry names the camera's game object, the owner's script class and whether the function
    // is MonoBehaviour::ImageFilterCallback, so comparing texts also checks which function was
    // registered. Flags are appended only when set: neither gives "add Eye PlainEffect callback",
    // both add " ldr opaque". The cast of the owner is unchecked, so the owner has to be a
    // MonoBehaviour.
    hooks.addImageFilter =
        [](Component& camera, Component& owner, ImageFilterRenderFunc func, bool toLDR, bool opaque)
    {
        g_Calls.push_back("add " + NameOf(camera) + " " +
                          static_cast<MonoBehaviour&>(owner).GetScriptClassName().c_str() +
                          (func == &MonoBehaviour::ImageFilterCallback ? " callback" : " other") +
                          (toLDR ? " ldr" : "") + (opaque ? " opaque" : ""));
    };
    // Removal carries no flags: a filter is identified by its camera, owner and function alone.
    hooks.removeImageFilter = [](Component& camera, Component& owner, ImageFilterRenderFunc func)
    {
        g_Calls.push_back("remove " + NameOf(camera) + " " +
                          static_cast<MonoBehaviour&>(owner).GetScriptClassName().c_str() +
                          (func == &MonoBehaviour::ImageFilterCallback ? " callback" : " other"));
    };
    return hooks;
}

// The GUI as the behaviours see it: a list, states counted, the callback brackets recorded.
IntrusiveList<MonoBehaviour> g_GUIList;
// Counted apart from g_Calls, so that making or destroying a state does not disturb the begin/end
// sequence the tests compare.
int g_StatesMade = 0;
int g_StatesDestroyed = 0;
// What the current-event hook reports. Setting it to kGUIEventUsed lets a test play the part of a
// callback that used the event.
int g_EventType = 0;
// Stands in for a GUI state by address only. The pointer is reinterpreted, so nothing may read
// through it; the hooks here just pass it along or ignore it.
class ObjectGUIStateStub
{
};
ObjectGUIStateStub g_State;

// A callback bracket is closed by either "end" or "abort", and recording them separately lets the
// tests tell a normal finish from a thrown exception.
ScriptGUIHooks RecordingGUIHooks()
{
    ScriptGUIHooks hooks;
    hooks.addGUIBehaviour = [](ListNode<MonoBehaviour>& node) { g_GUIList.push_back(node); };
    hooks.createObjectGUIState = []()
    {
        ++g_StatesMade;
        return reinterpret_cast<ObjectGUIState*>(&g_State);
    };
    hooks.destroyObjectGUIState = [](ObjectGUIState*) { ++g_StatesDestroyed; };
    hooks.beginOnGUI = [](ObjectGUIState&) { g_Calls.push_back("begin"); };
    hooks.endOnGUI = []() { g_Calls.push_back("end"); };
    hooks.abortOnGUI = []() { g_Calls.push_back("abort"); };
    hooks.getCurrentEventType = []() { return g_EventType; };
    return hooks;
}

// Walks the nodes up to the list's end marker; an empty list gives 0.
int ListLength(const IntrusiveList<MonoBehaviour>& list)
{
    int count = 0;
    for (auto* node = list.begin(); node != list.end(); node = node->GetNext())
        ++count;
    return count;
}

// An audio module that hands out one filter and one DSP and records the bypass.
class AudioFilterStub
{
};
class AudioDSPStub
{
};
// Only the custom filter functions and the bypass do anything; the rest are empty because IAudio
// requires them. Filter and DSP are addresses of stub members, valid only as long as this object
// and never to be dereferenced as the real types.
class RecordingAudio : public IAudio
{
public:
    void SetPause(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void ShutdownVideoTextures() override {}
    void UpdateVideoTextures() override {}
    AudioClip* CreateAudioClipFromWWW(WWW&, bool, bool, int) override { return nullptr; }
    AudioClip* CreateOggAudioClipFromWWW(WWW&) override { return nullptr; }
    bool IsSupportedStreamFormat(const char*) override { return false; }
    void AudioManagerAwake(int) override {}
    void VideoTexturesLevelLoaded() override {}
    AudioCustomFilter* CreateCustomFilter(MonoBehaviour&) override
    {
        ++filtersMade;
        return reinterpret_cast<AudioCustomFilter*>(&filter);
    }
    void DestroyCustomFilter(AudioCustomFilter*) override { ++filtersDestroyed; }
    // Asking here is what brings the DSP into being: until then GetCustomFilterDSP answers null,
    // which separates "look up" from "create" in the tests.
    AudioDSP* GetOrCreateCustomFilterDSP(AudioCustomFilter&) override
    {
        hasDSP = true;
        return reinterpret_cast<AudioDSP*>(&dsp);
    }
    AudioDSP* GetCustomFilterDSP(AudioCustomFilter&) override
    {
        return hasDSP ? reinterpret_cast<AudioDSP*>(&dsp) : nullptr;
    }
    void SetDSPBypass(AudioDSP&, bool bypass) override { g_Calls.push_back(bypass ? "bypass" : "run"); }

    AudioFilterStub filter;
    AudioDSPStub dsp;
    bool hasDSP = false;
    int filtersMade = 0;
    int filtersDestroyed = 0;
};
} // namespace

TEST(ScriptFilters, OnRenderImageOnACameraIsItsImageFilterWhileAdded)
{
    StartScriptRuntime();
    // The hooks have to be in place before any script is added, since registration happens while
    // the behaviour is being attached.
    ScopedHookOverride<ScriptRenderHooks> hooks(RecordingRenderHooks());
    SceneBuilder scene;
    GameObject& withCamera = scene.CreateGameObject("Eye");
    // The camera goes on before the scripts, so each behaviour finds it at the moment it is added.
    scene.AddComponent(withCamera, ClassID::Camera);
    MonoBehaviour& plain = AddScript(scene, withCamera, CreateScript("PlainEffect"));
    AddScript(scene, withCamera, CreateScript("OpaqueLDREffect"));
    // Without a camera, or without the method, nothing registers.
    AddScript(scene, scene.CreateGameObject("Bare"), CreateScript("PlainEffect"));
    AddScript(scene, withCamera, CreateScript("Recorder"));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"add Eye PlainEffect callback",
                                                 "add Eye OpaqueLDREffect callback ldr opaque"}));

    g_Calls.clear();
    // Disabling takes the behaviour out of the managers, which has to withdraw its filter from the
    // camera.
    plain.SetEnabled(false);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"remove Eye PlainEffect callback"}));

    // The camera calls a filter that has not started: Start runs first; null textures are
    // the back buffer.
    ClearEvents();
    MonoBehaviour::ImageFilterCallback(&plain, nullptr, nullptr);
    EXPECT_EQ(Events(), "Start|OnRenderImage True True");
}

TEST(ScriptFilters, OnGUIRunsBetweenTheGUIBracketsForTheCurrentEvent)
{
    StartScriptRuntime();
    ScopedHookOverride<ScriptGUIHooks> hooks(RecordingGUIHooks());
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    MonoBehaviour& probe = AddScript(scene, gameObject, CreateScript("GUIProbe"));
    MonoBehaviour& recorder = AddScript(scene, gameObject, CreateScript("Recorder"));
    EXPECT_EQ(ListLength(g_GUIList), 1);
    // Recorder has no OnGUI, so it is neither listed nor bracketed: the calls compared below hold
    // just the probe's two pairs.
    EXPECT_FALSE(recorder.DoGUI(1, 0));

    ClearEvents();
    // OnGUI runs here, and Start before it, yet the result is false: it reports whether the event
    // ended up used, not whether the callback ran.
    EXPECT_FALSE(probe.DoGUI(1, 0));
    g_EventType = kGUIEventUsed;
    EXPECT_TRUE(probe.DoGUI(0, 0));
    EXPECT_EQ(Events(), "Start|OnGUI|OnGUI");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"begin", "end", "begin", "end"}));
    // Two DoGUI calls share one GUI state; it is made once and kept by the behaviour until it is
    // destroyed.
    EXPECT_EQ(g_StatesMade, 1);

    probe.SetEnabled(false);
    EXPECT_EQ(ListLength(g_GUIList), 0);
    probe.SetEnabled(true);
    EXPECT_EQ(ListLength(g_GUIList), 1);
    // The probe is enabled and listed again at this point, so destruction itself has to unlink the
    // node and give back the state.
    DestroyComponentImmediate(probe);
    EXPECT_EQ(ListLength(g_GUIList), 0);
    EXPECT_EQ(g_StatesDestroyed, 1);
}

TEST(ScriptFilters, AThrowingOnGUIAbortsTheGUIAndIsLogged)
{
    StartScriptRuntime();
    ScopedHookOverride<ScriptGUIHooks> hooks(RecordingGUIHooks());
    SceneBuilder scene;
    MonoBehaviour& thrower = AddScript(scene, scene.CreateGameObject("A"), CreateScript("GUIThrower"));
    // The event already counts as used, so the false result below can only come from the
    // exception.
    g_EventType = kGUIEventUsed;
    LogCapture capture;
    EXPECT_FALSE(thrower.DoGUI(1, 0));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"begin", "abort"}));
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"InvalidOperationException: gui failed"}));

    // A callback that destroys its own behaviour ends the GUI normally.
    g_Calls.clear();
    MonoBehaviour& destroyer =
        AddScript(scene, scene.CreateGameObject("B"), CreateScript("GUISelfDestroyer"));
    // True although the behaviour is gone when the callback returns, so DoGUI has to finish
    // without relying on it. The reference is dead after this line.
    EXPECT_TRUE(destroyer.DoGUI(1, 0));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"begin", "end"}));
}

TEST(ScriptFilters, WithoutTheGUIOnGUINeverRuns)
{
    // No GUI hooks are installed here. DoGUI then leaves before Start as well, which is why the
    // log stays empty, and no state can be made.
    StartScriptRuntime();
    SceneBuilder scene;
    MonoBehaviour& probe = AddScript(scene, scene.CreateGameObject("A"), CreateScript("GUIProbe"));
    ClearEvents();
    EXPECT_FALSE(probe.DoGUI(1, 0));
    EXPECT_EQ(probe.GetOrCreateGUIState(), nullptr);
    EXPECT_EQ(Events(), "");
}

TEST(ScriptFilters, OnAudioFilterReadMakesOneFilterBypassedWhileRemoved)
{
    StartScriptRuntime();
    SceneBuilder scene;
    GameObject& gameObject = scene.CreateGameObject("A");
    MonoBehaviour& effect = AddScript(scene, gameObject, CreateScript("AudioEffect"));
    MonoBehaviour& recorder = AddScript(scene, gameObject, CreateScript("Recorder"));
    // No audio module: no DSP.
    EXPECT_EQ(effect.GetAudioFilterDSP(), nullptr);

    RecordingAudio audio;
    SetIAudio(&audio);
    // The module exists now, but the plain lookup makes nothing; only GetAudioFilterDSP does.
    EXPECT_EQ(effect.GetExistingAudioFilterDSP(), nullptr);
    EXPECT_EQ(recorder.GetAudioFilterDSP(), nullptr);
    AudioDSP* dsp = effect.GetAudioFilterDSP();
    EXPECT_NE(dsp, nullptr);
    // Repeated requests return the same DSP from the same filter, hence one filter made in total.
    EXPECT_EQ(effect.GetAudioFilterDSP(), dsp);
    EXPECT_EQ(effect.GetExistingAudioFilterDSP(), dsp);
    EXPECT_EQ(audio.filtersMade, 1);

    // The filter survives disabling: it is bypassed while the behaviour is out and runs again on
    // return, rather than being destroyed and remade.
    effect.SetEnabled(false);
    effect.SetEnabled(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"bypass", "run"}));

    DestroyComponentImmediate(effect);
    EXPECT_EQ(audio.filtersDestroyed, 1);
    // The stub is declared after the scene and so is destroyed before it. Clearing the module
    // first keeps the scene's teardown from calling into a dead object.
    SetIAudio(nullptr);
}

TEST(ScriptFilters, AnInactiveGameObjectGetsNoAudioFilter)
{
    StartScriptRuntime();
    RecordingAudio audio;
    SetIAudio(&audio);
    SceneBuilder scene;
    // The false argument creates the game object inactive, so the behaviour is never added to the
    // managers. A request for the DSP must then not create a filter, even with a module present.
    MonoBehaviour& effect =
        AddScript(scene, scene.CreateGameObject("A", nullptr, false), CreateScript("AudioEffect"));
    EXPECT_EQ(effect.GetAudioFilterDSP(), nullptr);
    EXPECT_EQ(audio.filtersMade, 0);
    SetIAudio(nullptr);
}
