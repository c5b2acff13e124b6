#pragma once

// The core script API's internal calls: the native kernels behind the managed value types
// (Bounds). Main thread.

// Adds the internal-call tables; the engine runs it once at start-up, before the managed
// runtime starts.
void AddCoreScriptBindings();
