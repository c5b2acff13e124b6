using System;

namespace VexelEngine
{
    // Marks an image effect's render method; the engine looks the mark up by name.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectOpaque : Attribute
    {
    }
}
