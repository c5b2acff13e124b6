namespace VexelEngine
{
    // What an animation or a curve does past its end.
    public enum WrapMode
    {
        // The clip's or the component's own mode.
        Default = 0,
        // Stop at the end (a state returns to its start and is disabled).
        Once = 1,
        Clamp = 1,
        Loop = 2,
        PingPong = 4,
        // Hold the last value for ever.
        ClampForever = 8,
    }
}
