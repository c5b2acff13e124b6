using System;

namespace Rig
{
    // The runtime's general error: a RigMessages text followed by the offending name. The
    // runtime catches none of its own errors; they reach the caller.
    public class RigException : Exception
    {
        public RigException(string message) : base(message)
        {
        }
    }
}
