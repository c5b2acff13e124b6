using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Ties exceptions that no script caught to the native crash path: the exception and its
    // inner exceptions go to the error log, then the native handler stops the process when the
    // exception reached the engine's main thread.
    internal static class UnhandledExceptionHandler
    {
        static bool s_Registered;

        // The engine calls this by name when the managed runtime starts.
        static void RegisterUECatcher()
        {
            if (s_Registered)
                return;
            s_Registered = true;
            AppDomain.CurrentDomain.UnhandledException += OnUnhandledException;
        }

        static void OnUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            Exception exception = args.ExceptionObject as Exception;
            if (exception != null)
                LogExceptionChain("Unhandled Exception: ", exception);
            NativeUnhandledExceptionHandler();
        }

        // The exception, then each inner exception in turn.
        static void LogExceptionChain(string title, Exception exception)
        {
            for (Exception current = exception; current != null; current = current.InnerException)
            {
                Debug.LogError(title + current.ToString());
                title = "Inner Exception: ";
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void NativeUnhandledExceptionHandler();
    }
}
