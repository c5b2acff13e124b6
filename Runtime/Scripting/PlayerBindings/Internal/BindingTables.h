#pragma once

// The tables of the player's binding groups, one per file; AddPlayerScriptBindings adds
// them all.
void AddGradientInternalCalls();
void AddQualitySettingsInternalCalls();
void AddCursorInternalCalls();
