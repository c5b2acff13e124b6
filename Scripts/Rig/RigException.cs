using System;

namespace Rig
{
    // The runtime's general error: a RigMessages text followed by the offending name. The
    // runtime catches none of its own errors; they reach the caller (a failed read of an atlas
    // file keeps the read's error as the cause).
    public class RigException : Exception
    {
        public RigException(string message) : base(message)
        {
        }

        public RigException(string message, Exception cause) : base(message, cause)
        {
        }
    }
}
