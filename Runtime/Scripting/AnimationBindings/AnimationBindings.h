#pragma once

// The script API of legacy animation: the managed AnimationEvent and the delivery of a
// clip's events to the script methods of the animated game object. Main thread.

// Adds the internal-call tables and installs the event delivery; the player runs it once
// at start-up, before the managed runtime starts.
void AddAnimationScriptBindings();
