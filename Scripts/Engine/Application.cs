using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Process-wide services; here the registration of the script handler that receives
    // every engine log message.
    public sealed class Application
    {
        public delegate void LogMessageHandler(string condition, string stackTrace, LogType type);

        static LogMessageHandler s_LogHandler;

        // The handler runs on the main thread only.
        public static void RegisterLogHandler(LogMessageHandler handler)
        {
            s_LogHandler = handler;
            SetLogCallbackDefined(handler != null, false);
        }

        // The handler runs on whichever thread logs, when that thread is attached to the
        // scripting runtime.
        public static void RegisterLogHandlerThreaded(LogMessageHandler handler)
        {
            s_LogHandler = handler;
            SetLogCallbackDefined(handler != null, true);
        }

        // The engine calls this, found by name, for each message the log sink outputs.
        static void CallLogCallback(string condition, string stackTrace, LogType type)
        {
            LogMessageHandler handler = s_LogHandler;
            if (handler != null)
                handler(condition, stackTrace, type);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLogCallbackDefined(bool defined, bool threaded);
    }
}
