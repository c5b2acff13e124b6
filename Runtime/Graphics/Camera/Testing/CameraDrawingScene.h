#pragma once

// What tests and benchmarks that render cameras start with: the classes a camera's drawing
// needs (player managers, textures, graphics scene and graphics, text and shader assets,
// scene lighting, render textures), and the scene runtime started with them plus a screen of
// the given size that the render manager's cameras see.

#include "Runtime/Core/Objects/EngineSubsystem.h"

// The rows a camera's drawing needs (player managers, textures, graphics scene and camera,
// shader assets, scene lighting, and stand-ins of the text asset and render texture), for a
// program that starts the scene runtime without a screen.
EngineSubsystemRows CameraDrawingRows();

// Starts the scene runtime with the rows a camera's drawing needs, then the caller's `rows`
// (its renderers' subsystems, with their needs) and last `install`'s classes (its own
// renderers and stand-ins), then the screen manager at width x height and the render
// manager's window over it.
void StartCameraDrawingScene(EngineSubsystemRows rows, void (*install)(), float width, float height);
void StopCameraDrawingScene();
