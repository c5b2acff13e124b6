#pragma once

// The touch slots that platform touches fill and the frame advances. This platform feeds no
// touches yet: both calls do nothing. Main thread.

// At the graphics start: frees every slot and clears the acceleration samples.
void InitTouchSlots();
// Once per frame: advances the touch phases and the emulated mouse.
void AdvanceTouchSlots();
