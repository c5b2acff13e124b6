#pragma once

// Drops the current level before a single (non-additive) load replaces it: every game
// object that is neither persistent nor marked with hide-flag value 4, hierarchies from
// their roots first, then the level managers; then the level-objects-destroyed event and
// the unload-time report. Main thread.
void UnloadLevelObjects();
