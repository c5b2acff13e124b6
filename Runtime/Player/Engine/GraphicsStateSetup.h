#pragma once

// The one owner of the hook table through which the player's settings reach the graphics
// layers above them (GraphicsStateHooks): it gathers each layer's entries: the device's
// (whether one exists, linear rendering), the textures' (texture IDs, the anisotropic mode,
// the master texture limit), the LOD group manager's (bias, maximum level) and the screen
// manager's (the resolution requested again). Engine start, main thread; it stays installed
// for the process.
void InstallGraphicsStateHooks();
