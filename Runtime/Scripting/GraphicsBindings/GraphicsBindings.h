#pragma once

// The script API of the graphics classes: for now the managed Camera, Light and
// LightProbeGroup. Main thread.

// Adds the internal-call tables; the player runs it once at start-up, before the managed
// runtime starts.
void AddGraphicsScriptBindings();
