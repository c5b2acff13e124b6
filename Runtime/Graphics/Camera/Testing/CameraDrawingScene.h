#pragma once

// What tests and benchmarks that render cameras start with: the classes a camera's drawing
// needs (player managers, textures, graphics scene and graphics, text and shader assets,
// scene lighting, render textures), and the scene runtime started with them plus a screen of
// the given size that the render manager's cameras see.

// Installs the classes a camera's drawing needs; a caller adds its renderers' classes.
void InstallCameraDrawingClasses();

// Starts the scene runtime with `install`'s classes, then the screen manager at width x height
// and the render manager's window over it.
void StartCameraDrawingScene(void (*install)(), float width, float height);
void StopCameraDrawingScene();
