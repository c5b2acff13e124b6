using System;

namespace VexelEngine
{
    // A game object carries at most one component of this class and its subclasses.
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class SingleComponentAttribute : Attribute
    {
    }
}
