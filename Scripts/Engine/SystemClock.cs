using System;

namespace VexelEngine
{
    // The class library's local clock, for scripts.
    public class SystemClock
    {
        public static DateTime now
        {
            get { return DateTime.Now; }
        }
    }
}
