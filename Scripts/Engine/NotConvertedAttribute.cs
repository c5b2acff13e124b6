using System;

namespace VexelEngine
{
    // Marks script classes and fields that tools rewriting scripts leave as they are; the
    // player does not read it.
    [AttributeUsage(AttributeTargets.Class | AttributeTargets.Field)]
    public sealed class NotConvertedAttribute : Attribute
    {
    }
}
