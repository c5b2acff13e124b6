using System;
using System.Text;

namespace VexelEngine
{
    // Turns managed exceptions and call stacks into the texts of the engine log. The engine
    // finds these methods by name after the assemblies are loaded and calls them from native
    // code.
    public static class StackTraceUtility
    {
        static string s_ProjectFolder = "";

        internal static void SetProjectFolder(string folder)
        {
            s_ProjectFolder = folder ?? "";
        }

        public static string ExtractStackTrace()
        {
            return new System.Diagnostics.StackTrace(1, true).ToString();
        }

        // message: "<exception class>: <message>"; stackTrace: the runtime's stack text of the
        // exception and of its inner exceptions.
        internal static void ExtractStringFromExceptionInternal(object exceptionObject, out string message,
                                                                out string stackTrace)
        {
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with null exception");

            StringBuilder trace = new StringBuilder();
            message = exception.GetType().Name + ": " + exception.Message;
            for (Exception current = exception; current != null; current = current.InnerException)
            {
                if (current != exception)
                    trace.Append("Rethrow as ").Append(current.GetType().Name).Append(": ")
                        .Append(current.Message).Append('\n');
                if (current.StackTrace != null)
                    trace.Append(current.StackTrace).Append('\n');
            }
            stackTrace = trace.ToString();
        }

        // Rewrites the runtime's " in <file>:<line>" frame locations as " (at <file>:<line>)",
        // relative to the project folder where they lie inside it.
        internal static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return String.Empty;
            string[] lines = oldString.Split('\n');
            StringBuilder result = new StringBuilder(oldString.Length);
            foreach (string rawLine in lines)
            {
                string line = rawLine.Trim();
                if (line.Length == 0)
                    continue;
                if (line.StartsWith("at "))
                    line = line.Substring(3);
                int location = line.IndexOf(" in ");
                if (location >= 0)
                {
                    string file = line.Substring(location + 4);
                    if (s_ProjectFolder.Length > 0 && file.StartsWith(s_ProjectFolder))
                        file = file.Substring(s_ProjectFolder.Length);
                    line = line.Substring(0, location) + " (at " + file + ")";
                }
                result.Append(line).Append('\n');
            }
            return result.ToString();
        }
    }
}
