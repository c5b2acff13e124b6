using System;

namespace VexelEngine
{
    // Catches exceptions that no script handled on threads the scripts started.
    internal static class UnhandledExceptionHandler
    {
        static bool s_Registered;

        static void RegisterUECatcher()
        {
            if (s_Registered)
                return;
            s_Registered = true;
            AppDomain.CurrentDomain.UnhandledException += HandleUnhandledException;
        }

        static void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            Console.Error.WriteLine("Unhandled Exception: " + args.ExceptionObject);
        }
    }
}
