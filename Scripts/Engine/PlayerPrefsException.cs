using System;

namespace VexelEngine
{
    // Raised by the preference setters when the store refuses a write.
    public class PlayerPrefsException : Exception
    {
        public PlayerPrefsException(string error) : base(error)
        {
        }
    }
}
