#pragma once

// Fills in the class-registry slot of SceneSettings: its factory, and the class init and
// cleanup callbacks that create and destroy the renderer scene. Main thread, before
// RegisterCoreClasses.
void InstallGraphicsSceneClasses();
