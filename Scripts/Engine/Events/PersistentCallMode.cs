namespace VexelEngine.Events
{
    // What a persistent listener is called with.
    public enum PersistentCallMode
    {
        EventDefined = 0, // the event's own arguments
        Void = 1,
        Object = 2,
        Int = 3,
        Float = 4,
        String = 5,
    }
}
