#pragma once

// Where script behaviours meet the immediate-mode GUI, which is built above the script
// classes. A behaviour whose script has "OnGUI" joins the GUI's behaviour list while it is
// added to the managers (the node lives in the behaviour, so it leaves the list when
// removed), and the GUI runs MonoBehaviour::DoGUI for it once per GUI event. The GUI state
// each behaviour owns (what its controls keep between events) is the GUI's own type, made
// and destroyed through this table.
//
// A hook table (Runtime/Core/Interfaces/HookSlot.h) owned by the GUI. Until it is
// installed no behaviour joins a GUI list and DoGUI answers false. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Scene/IntrusiveList.h"

class MonoBehaviour;
class ObjectGUIState;

struct ScriptGUIHooks
{
    void (*addGUIBehaviour)(ListNode<MonoBehaviour>& node) = nullptr;
    ObjectGUIState* (*createObjectGUIState)() = nullptr;
    void (*destroyObjectGUIState)(ObjectGUIState* state) = nullptr;
    // Before one GUI callback: a clip frame for the current event begins and the state
    // becomes the current one (the GUI colours back to white).
    void (*beginOnGUI)(ObjectGUIState& state) = nullptr;
    // After a callback that returned: the current state is cleared and the clip frame
    // ends, which reports clips left unbalanced.
    void (*endOnGUI)() = nullptr;
    // After a callback that threw: the clips are reset and the current state is cleared.
    void (*abortOnGUI)() = nullptr;
    // The type of the event being processed; kGUIEventUsed once a control has used it.
    int32_t (*getCurrentEventType)() = nullptr;
};

constexpr int32_t kGUIEventUsed = 12;
