#pragma once

// Fills in the class-registry slot of GraphicsSettings: its factory, and the class init and
// cleanup callbacks that create and destroy the render manager. The player calls it on the
// main thread before RegisterCoreClasses.
void InstallGraphicsClasses();
