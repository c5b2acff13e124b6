#pragma once

// The tables of the immediate-mode GUI's binding family, one per managed class and file;
// AddIMGUIScriptBindings adds them all.
void AddGUIStyleStateInternalCalls();
void AddRectOffsetInternalCalls();
void AddGUIStyleInternalCalls();
void AddGUIInternalCalls();
void AddGUIUtilityInternalCalls();
void AddGUIClipInternalCalls();
void AddGUILayerInternalCalls();
void AddGUIElementInternalCalls();
void AddGUILayoutUtilityInternalCalls();
void AddGUISettingsInternalCalls();
void AddTextGeneratorInternalCalls();
void AddEventInternalCalls();
