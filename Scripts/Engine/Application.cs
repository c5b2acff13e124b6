namespace VexelEngine
{
    public sealed class Application
    {
        static void CallLogCallback(string logString, string stackTrace, int type, bool invokedOnMainThread) { }
    }
}
