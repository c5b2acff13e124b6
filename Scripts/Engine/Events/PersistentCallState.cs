namespace VexelEngine.Events
{
    // Any value but Off counts as on.
    public enum PersistentCallState : byte
    {
        Off = 0,
        On = 1,
    }
}
