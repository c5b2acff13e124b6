#pragma once

// The core script API's internal calls: engine objects, components, game objects,
// transforms, behaviours, time, random numbers and the native kernels behind the managed
// value types. Main thread.

// Adds the internal-call tables; the engine runs it once at start-up, before the managed
// runtime starts.
void AddCoreScriptBindings();
