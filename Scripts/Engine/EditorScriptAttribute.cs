using System;

namespace VexelEngine
{
    // The script also runs outside play mode in the editor; the player only reads the mark.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class EditorScriptAttribute : Attribute
    {
    }
}
