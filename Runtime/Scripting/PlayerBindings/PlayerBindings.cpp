/*
 * Adds the gradient, animation curve, quality settings and cursor tables, one after another.
 */
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

#include "Runtime/Scripting/PlayerBindings/Internal/BindingTables.h"

void AddPlayerScriptBindings()
{
    AddGradientInternalCalls();
    AddAnimationCurveInternalCalls();
    AddQualitySettingsInternalCalls();
    AddCursorInternalCalls();
}
