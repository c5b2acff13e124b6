namespace VexelEngine
{
    // The kinds of log message as the engine's log sink classifies them.
    public enum LogType
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4,
    }
}
