#pragma once

// Native plug-ins' render-event callbacks: a small process-wide list, run in registration
// order when the device inserts a custom marker, each call bracketed by the device's
// BeforeExternalRendering and AfterExternalRendering. Main thread.

#include <cstdint>

using PluginRenderEventCallback = void (*)(int32_t eventID);

constexpr int32_t kMaxPluginRenderEventCallbacks = 32;

// Adds a callback; one already listed is not added twice. False, with an error, when the
// list is full.
bool AddPluginRenderEventCallback(PluginRenderEventCallback callback);
void RemovePluginRenderEventCallback(PluginRenderEventCallback callback);

// Runs every listed callback with `eventID` on the current device; nothing without one.
void RunPluginRenderEventCallbacks(int32_t eventID);
