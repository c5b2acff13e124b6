using System;

namespace VexelEngine
{
    // Marks a member of the script API that must be called from the main thread.
    // Documentation only: nothing in the player reads it.
    [AttributeUsage(AttributeTargets.Method | AttributeTargets.Property | AttributeTargets.Constructor)]
    public sealed class MainThreadOnlyAttribute : Attribute
    {
    }
}
