/*
 * Gathers the GUI's binding family behind one start-up call: each function it runs adds the
 * internal calls of one managed class, and none reports a result.
 */
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"

#include "Runtime/Scripting/IMGUIBindings/Internal/BindingTables.h"

void AddIMGUIScriptBindings()
{
    AddGUIStyleStateInternalCalls();
    AddRectOffsetInternalCalls();
    AddGUIStyleInternalCalls();
    AddGUIInternalCalls();
    AddGUIUtilityInternalCalls();
    AddGUIClipInternalCalls();
    AddGUILayerInternalCalls();
    AddGUIElementInternalCalls();
    AddGUILayoutUtilityInternalCalls();
    AddGUISettingsInternalCalls();
    AddTextGeneratorInternalCalls();
    AddEventInternalCalls();
}
