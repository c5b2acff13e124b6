using System;

namespace VexelEngine
{
    [AttributeUsage(AttributeTargets.Class)] public sealed class SerializePrivateVariables : Attribute { }
}
