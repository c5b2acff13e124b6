#pragma once

// Stops the process at once with a trap instruction: no message, no clean-up. For a fault
// the process must not run past (an unhandled managed exception on the main thread).
[[noreturn]] inline void AbortWithTrap()
{
    __builtin_trap();
}
