using System;

namespace VexelEngine
{
    // Marks members left out of the documentation.
    public sealed class HiddenFromDocsAttribute : Attribute
    {
    }
}
