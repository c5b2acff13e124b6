using System;
using System.Reflection;
using System.Threading;
using VexelEngine;

namespace CoreBindingTests
{
    // The unhandled-exception event's handler, raised as the runtime raises it, on the main
    // thread and on a thread of the script's own.
    public static class UnhandledExceptionCases
    {
        static void RaiseEvent(object exceptionObject)
        {
            Type handler = typeof(Debug).Assembly.GetType("VexelEngine.UnhandledExceptionHandler");
            MethodInfo method = handler.GetMethod("OnUnhandledException", BindingFlags.NonPublic | BindingFlags.Static);
            method.Invoke(null, new object[] { null, new UnhandledExceptionEventArgs(exceptionObject, true) });
        }

        static Exception Chain()
        {
            return new InvalidOperationException("outer failure",
                                                 new ArgumentException("middle failure", new FormatException("inner failure")));
        }

        public static string[] OnMainThread()
        {
            RaiseEvent(Chain());
            return new string[] { "survived" };
        }

        public static string[] OnAnotherThread()
        {
            string result = "not run";
            Thread thread = new Thread(() =>
            {
                RaiseEvent(Chain());
                // An object that is not an exception is not logged.
                RaiseEvent("not an exception");
                result = "survived";
            });
            thread.Start();
            thread.Join();
            return new string[] { result };
        }
    }
}
