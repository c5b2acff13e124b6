#pragma once

// Where script behaviours join the cameras' lists, which are built above the script
// classes: a behaviour whose script has "OnRenderObject" joins the render manager's list
// when it is added to the managers (its node lives in the behaviour, so it leaves the list
// when removed). A hook table (Runtime/Core/Interfaces/HookSlot.h) whose owner is the camera
// row of the engine's subsystem table (InstallGraphicsClasses). An empty entry leaves the
// behaviour out of the list: no camera sends it "OnRenderObject". Main thread.

#include "Runtime/Core/Objects/Scene/IntrusiveList.h"

class MonoBehaviour;

struct ScriptRenderHooks
{
    void (*addOnRenderObject)(ListNode<MonoBehaviour>& node) = nullptr;
};
