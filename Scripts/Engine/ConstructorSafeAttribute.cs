using System;

namespace VexelEngine
{
    // Marks a member of the script API that may be called from a script's constructor or
    // field initialisers. Documentation only: nothing in the player reads it.
    [AttributeUsage(AttributeTargets.Method | AttributeTargets.Property | AttributeTargets.Constructor)]
    public sealed class ConstructorSafeAttribute : Attribute
    {
    }
}
