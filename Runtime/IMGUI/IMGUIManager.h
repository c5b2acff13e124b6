#pragma once

// The immediate-mode GUI's per-frame work: the behaviours with a GUI callback, the frame's
// queued input events and its repaint turned into GUI passes, the callbacks ordered by GUI
// depth, keyboard focus moved on Tab. Input events go to the callbacks before the scripts'
// Update, the repaint after the cameras. Created at the engine's start with the GUI state,
// destroyed at its shutdown. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Player/InputEvent.h"

class MonoBehaviour;
class ObjectGUIState;
class GUIWindowState;
class IMGUIState;

// How the manager runs a behaviour of its list: the script behaviour's own calls, or
// native stand-ins in tests.
struct GUIBehaviourRunner
{
    // Runs the GUI callback for the current event; true when a control used it.
    bool (*run)(MonoBehaviour& behaviour, int32_t layoutMode, int32_t skinMode) = nullptr;
    bool (*usesGUILayout)(MonoBehaviour& behaviour) = nullptr;
    ObjectGUIState* (*objectState)(MonoBehaviour& behaviour) = nullptr;
    // The pass remembers its callbacks by instance ID: one destroyed by an earlier
    // callback of the pass is not found again and is skipped.
    int32_t (*instanceID)(MonoBehaviour& behaviour) = nullptr;
    MonoBehaviour* (*find)(int32_t instanceID) = nullptr;
    // The user-authorization dialog's behaviour while a request waits for the user, else
    // null; while there is one it is the pass's only callback (a modal dialog). Unset: none.
    // The script behaviours' runner asks the user-authorization manager.
    MonoBehaviour* (*authorizationDialog)() = nullptr;
};
// The script behaviours' calls.
GUIBehaviourRunner MonoBehaviourGUIRunner();

// One layout callback of the pass, with the depth its layout pass left.
struct GUICallbackNode
{
    int32_t depth = 0;
    int32_t instanceID = 0;
};

// What the manager keeps of the GUI state between passes.
struct SavedGUIState
{
    int32_t keyboardControl = 0;
    int32_t focusVisible = 1;
    GUIWindowState* windowState = nullptr;
    class NamedControlMap* namedControls = nullptr;
};

class IMGUIManager
{
public:
    IMGUIManager();
    ~IMGUIManager();
    IMGUIManager(const IMGUIManager&) = delete;
    IMGUIManager& operator=(const IMGUIManager&) = delete;

    // Appends the behaviour's node (taking it out of any list first): the order of enabling.
    void AddGUIBehaviour(ListNode<MonoBehaviour>& node);
    // Sends the frame's queued input events to the GUI callbacks (mouse moves excepted).
    void ProcessEvents();
    // Sends the repaint event to every behaviour with a GUI callback.
    void Repaint();
    // One GUI pass: pass kind 1 for a queued input event, 0 for a repaint.
    void DoGUI(const InputEvent& event, int32_t passKind);

    // Whether a GUI callback used the mouse during the last pass.
    bool GetGUIUsedMouse() const { return m_MouseUsed; }
    bool HasModalWindow() const;
    void SetDidGUIWindowsEatLastEvent(bool eaten) { m_DidWindowsEatLastEvent = eaten; }
    // Realtime since start-up at the last dispatched mouse-down, mouse-up or key-down.
    float GetLastInputTime() const { return m_LastInputTime; }
    void RecordInputTime(const InputEvent& event);
    const InputEvent& GetCurrentEvent() const { return m_CurrentEvent; }

    // The font of GUI text that names none: the built-in "Arial.ttf", by the instance ID
    // the built-in resource table reserved for it (0 when there is none).
    void SetDefaultFont(int32_t fontInstanceID) { m_DefaultFontInstanceID = fontInstanceID; }
    int32_t GetDefaultFont() const { return m_DefaultFontInstanceID; }

    // Replaces how behaviours are run (tests); returns the previous runner.
    GUIBehaviourRunner SetBehaviourRunner(const GUIBehaviourRunner& runner);
    // Before the GUI state is destroyed: what the saved record shares with it stays here.
    void DetachFromState();

private:
    // Runs the callback of the behaviour with this ID if it still exists.
    bool Run(int32_t instanceID, int32_t layoutMode);
    void MoveSavedStateIn();
    void MoveSavedStateOut();
    // The steps of a GUI pass: the behaviours without layout run and the rest listed (true
    // when one used the event), the layout pass that orders the callbacks by depth, then the
    // input delivered (true when used) or the repaint, and Tab's move of keyboard focus.
    bool CollectLayoutCallbacks(MonoBehaviour* dialog, core::vector<int32_t, kMemDefault>& layoutCallbacks);
    void RunLayoutPass(IMGUIState& state, const core::vector<int32_t, kMemDefault>& layoutCallbacks,
                       bool hasModal);
    bool DeliverInput(IMGUIState& state, int32_t type, bool hasModal, bool used);
    void RepaintCallbacks(IMGUIState& state, bool hasModal);
    void MoveKeyboardFocus(IMGUIState& state, int32_t tabDirection);

    IntrusiveList<MonoBehaviour> m_Behaviours;
    bool m_MouseUsed = false;
    bool m_DidWindowsEatLastEvent = false;
    core::vector<GUICallbackNode, kMemDefault> m_Callbacks;
    core::vector<int32_t, kMemDefault> m_LayoutScratch;
    float m_LastInputTime = 0.0f;
    InputEvent m_CurrentEvent;
    SavedGUIState m_Saved;
    GUIBehaviourRunner m_Runner;
    int32_t m_DefaultFontInstanceID = 0;
};

void CreateIMGUIManager();
void DestroyIMGUIManager();
// Null outside the engine's lifetime.
IMGUIManager* GetIMGUIManager();
// Installs what the layers below ask of the GUI (the script behaviours' GUI calls, the
// input manager's modal-window question); the GUI's subsystem row.
void InstallIMGUIHooks();
// The GUI's row of the engine's table: the hooks, the manager at engine start and clean-up.
extern const EngineSubsystem kIMGUISubsystem;
