using System;

namespace VexelEngine
{
    // The engine's general exception, raised into scripts by the engine's native code.
    public class VexelException : Exception
    {
        public VexelException()
        {
        }

        public VexelException(string message) : base(message)
        {
        }

        public VexelException(string message, Exception innerException) : base(message, innerException)
        {
        }
    }
}
