#pragma once

// The tables of the player's binding family, one per managed class family and file;
// AddPlayerScriptBindings adds them all.
void AddGradientInternalCalls();
void AddAnimationCurveInternalCalls();
void AddQualitySettingsInternalCalls();
void AddCursorInternalCalls();
