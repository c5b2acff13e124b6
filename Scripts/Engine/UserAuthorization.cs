using System;

namespace VexelEngine
{
    // The kinds of access a script asks the user for.
    [Flags]
    public enum UserAuthorization
    {
        WebCam = 1,
        Microphone = 2,
    }
}
