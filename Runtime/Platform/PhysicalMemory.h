#pragma once

// The machine's physical memory, which the graphics start weighs when it decides whether
// deferred lighting is worth offering. Main thread.

#include <cstdint>

// Physical memory in MB, asked of the system once and cached; 0 when the system does not
// say.
int32_t GetPhysicalMemoryMB();
