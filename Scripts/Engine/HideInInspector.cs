using System;

namespace VexelEngine
{
    [AttributeUsage(AttributeTargets.Field)] public sealed class HideInInspector : Attribute { }
}
