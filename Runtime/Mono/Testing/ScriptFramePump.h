#pragma once

// Test support: frames of the player loop's script points without the player. Each frame
// advances the time manager by one frame of the given rate, then runs in player-loop order
// the delayed calls after input (mode 4), the fixed update and its delayed calls (1), Update
// and its delayed calls (2), LateUpdate and its delayed calls (2), and the end-of-frame
// delayed calls (32). The time manager and the delayed-call manager must be in the manager
// context.

// The frame rate of the game clock; 10 frames per second unless set.
void SetScriptFrameRate(int framesPerSecond);
void PumpScriptFrame();
