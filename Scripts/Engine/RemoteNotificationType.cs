using System;

namespace VexelEngine
{
    // What remote notifications may do: the platform's own bits.
    [Flags]
    public enum RemoteNotificationType
    {
        None = 0,
        Badge = 1,
        Sound = 2,
        Alert = 4
    }
}
