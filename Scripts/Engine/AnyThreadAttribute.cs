using System;

namespace VexelEngine
{
    // Marks a member of the script API that may be called from any thread, not only the
    // main one. Documentation only: nothing in the player reads it.
    [AttributeUsage(AttributeTargets.Method | AttributeTargets.Property | AttributeTargets.Constructor)]
    public sealed class AnyThreadAttribute : Attribute
    {
    }
}
