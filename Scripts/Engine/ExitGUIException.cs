using System;

namespace VexelEngine
{
    // Thrown to leave the rest of the running GUI callback at once; the engine swallows it.
    public sealed class ExitGUIException : Exception
    {
    }
}
