using System;

namespace VexelEngine
{
    // Marks a script method that other peers may call on the same network view.
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = true)]
    public sealed class RPC : Attribute
    {
    }
}
