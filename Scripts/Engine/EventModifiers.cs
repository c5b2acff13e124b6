using System;

namespace VexelEngine
{
    // The modifier bits of a GUI event.
    [Flags]
    public enum EventModifiers
    {
        None = 0,
        Shift = 1,
        Control = 2,
        Alt = 4,
        Command = 8,
        ModifierBit4 = 16,
        ModifierBit5 = 32,
        FunctionKey = 64,
    }
}
