/*
 * Two empty definitions that satisfy the header's declarations and keep no state.
 */
#include "Runtime/Platform/TouchSlots.h"

void InitTouchSlots() {}

void AdvanceTouchSlots() {}
