using VexelEngine;

// Real time for the kit's timing that must go on while the game's time scale is 0.
public static class UIRealClock
{
    // Seconds of real time since start-up.
    public static float GetTime()
    {
        return Time.unscaledTime;
    }

    // The real time between the last two frames.
    public static float GetDeltaTime()
    {
        return Time.unscaledDeltaTime;
    }
}
