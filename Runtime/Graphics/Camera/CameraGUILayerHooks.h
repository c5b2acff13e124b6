#pragma once

// What a camera asks of the screen-space GUI above it once its picture is drawn: that the
// enabled GUI layer on its game object, if any, draws the GUI elements for it. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the fonts (the GUI layer's class
// initialisation, "Fonts" row). An empty entry: no GUI layer is drawn. Main thread.

#include "Runtime/Core/Interfaces/HookSlot.h"

class Camera;

struct CameraGUILayerHooks
{
    void (*renderGUILayer)(Camera& camera) = nullptr;
};
