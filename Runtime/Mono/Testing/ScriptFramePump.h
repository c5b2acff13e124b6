#pragma once

// Test support: frames of the player loop's script points without the player. Each frame
// advances the time manager (by one frame of the given rate, or by the platform clock), then
// runs in player-loop order the delayed calls after input (mode 4), the fixed update and its
// delayed calls (1), Update and its delayed calls (2), LateUpdate and its delayed calls (2),
// and the end-of-frame delayed calls (32). The time manager and the delayed-call manager must
// be in the manager context.

// The frame rate of the game clock; 10 frames per second unless set. 0 lets the time manager
// follow the platform services' clock instead, which a test moves by hand (ManualClock):
// the engine's first two frames then keep real time still, later ones follow the clock,
// unscaled time included.
void SetScriptFrameRate(int framesPerSecond);

// What a frame needs in the manager context: the time manager and the delayed-call manager;
// with tags also the tag manager holding the default tags and layers (for hosts that create
// game objects by tag or layer). The classes must be installed; false when one is not.
bool CreateScriptFrameManagers(bool withTags);
void PumpScriptFrame();
