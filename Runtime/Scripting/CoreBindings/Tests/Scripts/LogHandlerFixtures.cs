using System;
using System.Collections.Generic;
using VexelEngine;

namespace CoreBindingTests
{
    // The script log handler: what it received, as "<type>:<condition>".
    public static class LogHandlerCases
    {
        static readonly List<string> s_Received = new List<string>();

        static void Collect(string condition, string stackTrace, LogType type)
        {
            lock (s_Received)
                s_Received.Add((int)type + ":" + condition);
        }

        static string[] TakeReceived()
        {
            lock (s_Received)
            {
                string[] received = s_Received.ToArray();
                s_Received.Clear();
                return received;
            }
        }

        public static string[] EachLevel()
        {
            Application.RegisterLogHandler(Collect);
            Debug.Log("message");
            Debug.LogWarning("warning");
            Debug.LogError("error");
            Debug.LogException(new InvalidOperationException("thrown"));
            Application.RegisterLogHandler(null);
            Debug.Log("after removal");
            return TakeReceived();
        }

        // The stack traces handed with a script's message and with an engine message.
        public static string[] StackTraces()
        {
            List<string> traces = new List<string>();
            Application.RegisterLogHandler((condition, stackTrace, type) => traces.Add(stackTrace));
            Debug.Log("traced");
            Debug.OpenConsoleFile();
            Application.RegisterLogHandler(null);
            return traces.ToArray();
        }

        public static string[] RegisterThreaded()
        {
            Application.RegisterLogHandlerThreaded(Collect);
            return new string[0];
        }

        public static string[] Unregister()
        {
            Application.RegisterLogHandler(null);
            return TakeReceived();
        }
    }
}
