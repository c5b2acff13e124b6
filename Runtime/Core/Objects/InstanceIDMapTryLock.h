#pragma once

// For threads that call into the engine while holding a lock of their own (the audio mixer):
// takes the instance ID map's mutex only when it is free at once, so that no lock order is
// made with a thread that holds the map and waits for them. True when taken; release it
// with UnlockInstanceIDMap.
bool TryLockInstanceIDMap();
