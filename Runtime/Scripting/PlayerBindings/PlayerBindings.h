#pragma once

// The script API of the player's settings managers and shared value types: the managed
// QualitySettings (levels and the current level's fields), the Light class's pixel light
// count, Gradient (keys and evaluation) and Cursor. Main thread.

// Adds the internal-call tables; the player runs it once at start-up, before the managed
// runtime starts.
void AddPlayerScriptBindings();
