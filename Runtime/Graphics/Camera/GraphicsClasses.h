#pragma once

// Fills in the class-registry slots of GraphicsSettings (its factory, and the class init and
// cleanup callbacks that create and destroy the render manager) and LightmapSettings. The player calls it on
// the main thread before RegisterCoreClasses.
void InstallGraphicsClasses();
