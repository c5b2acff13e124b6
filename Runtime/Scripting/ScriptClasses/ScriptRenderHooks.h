#pragma once

// Where script behaviours join the cameras' lists, which are built above the script
// classes: a behaviour whose script has "OnRenderObject" joins the render manager's list
// when it is added to the managers (its node lives in the behaviour, so it leaves the list
// when removed), and one whose script has "OnRenderImage" on a game object with a camera
// becomes one of that camera's image filters while it is added. A hook table
// (Runtime/Core/Interfaces/HookSlot.h) whose owner is the render paths' row of the engine's
// subsystem table (InstallRenderPaths): the frame keeps the cameras' image filters. An
// empty entry leaves the behaviour out of that list: no camera calls it. Main thread.

#include "Runtime/Core/Objects/Scene/IntrusiveList.h"

class Component;
class MonoBehaviour;
class RenderTexture;

// An image filter's render function: the owning component turns the source into the
// destination (a null texture is the back buffer).
using ImageFilterRenderFunc = void (*)(Component* owner, RenderTexture* source, RenderTexture* destination);

struct ScriptRenderHooks
{
    void (*addOnRenderObject)(ListNode<MonoBehaviour>& node) = nullptr;
    // The camera is a component of the owner's game object.
    void (*addImageFilter)(Component& camera, Component& owner, ImageFilterRenderFunc renderFunc,
                           bool transformsToLDR, bool afterOpaque) = nullptr;
    void (*removeImageFilter)(Component& camera, Component& owner,
                              ImageFilterRenderFunc renderFunc) = nullptr;
};
