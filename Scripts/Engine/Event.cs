namespace VexelEngine
{
    public sealed class Event
    {
        static void Internal_MakeMasterEventCurrent() { }
    }
}
