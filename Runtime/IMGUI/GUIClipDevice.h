#pragma once

// The graphics device side of the GUI clip stack: during a repaint each region change puts
// the device's matrices over the region's local pixels (y down from its top-left, under the
// GUI matrix) and points the clip texture at the visible rectangle, so that the built-in GUI
// shaders cut drawing to it. Main thread.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

struct GUIClipEntry;

// The clip texture's matrix for a visible rectangle in the current local coordinates: inside
// it the texture is sampled between 1/16 and 15/16, where it is opaque. Written into the
// device's built-in "_GUIClipTextureMatrix".
void SetGUIClipRect(const Rectf& visible);

// The device set-up of a repaint in the region `top`: viewport over the whole target (the
// active render texture, else the screen), projection of the region's local pixels through
// the GUI matrix with the device's half-pixel offset, view identity, clip texture on the
// visible rectangle. Nothing without a device.
void SetupGUIClipDevice(const GUIClipEntry& top, const Matrix4x4f& guiMatrix);
