using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace VexelEngine
{
    // Turns managed call stacks and exceptions into the texts of the engine log. The engine
    // finds these methods by name after the assemblies are loaded and calls them from native
    // code; scripts never call them.
    //
    // A formatted frame reads "Namespace.Type:Method(ArgType, ArgType) (at file:line)\n". The
    // engine's log path finds "(at ", reads the file up to the next ":" and the decimal line
    // after it, so every location, formatted or post-processed, keeps that shape.
    public static class StackTraceUtility
    {
        const string kNamespaceSeparator = ".";
        const string kMethodSeparator = ":";
        const string kOpenBracket = "(";
        const string kCloseBracket = ")";
        const string kListSeparator = ", ";
        const string kLocationOpener = " (at ";
        const string kLineBreak = "\n";
        const string kMessageSeparator = ": ";
        const string kRethrowPrefix = "Rethrow as ";

        // The frames of the engine's own log call carry no location: the script's frame
        // below them is the one a reader wants.
        const string kUnlocatedTypeName = "Debug";
        const string kUnlocatedTypeNamespace = "VexelEngine";

        // Lines of the runtime's stack format that the clean-up drops, cuts or rewrites.
        const string kEndOfTraceMarker = "--- End of";
        const string kEngineInvocationFrame = "at VexelEngine.SetupCoroutine";
        const string kOffsetMarkerStart = "[0x";
        const string kSystemFrameLocation = " [0x";
        const string kNativeWrapperFrame = "(wrapper managed-to-native)";
        const string kRuntimeInvokeFrame = "(wrapper runtime-invoke)";
        const string kDelegateInvokeFrame = "(wrapper delegate-invoke)";
        const string kBracketedLineStart = "[";
        const string kBracketedLineEnd = "]";
        const string kFramePrefix = "at ";
        const string kUnknownFileLocation = "  in <filename unknown>:0";
        const string kRuntimeLocation = "  in ";

        static string projectFolder = "";

        internal static void SetProjectFolder(string folder)
        {
            projectFolder = folder ?? "";
        }

        public static string ExtractStackTrace()
        {
            return FormatStackTrace(new StackTrace(1, true));
        }

        public static string ExtractStringFromException(object exception)
        {
            string message;
            string stackTrace;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + kLineBreak + stackTrace;
        }

        // message: the innermost exception's "<type>: <message>"; stackTrace: the innermost
        // exception's trace first, then for each outer level a rethrow line and its trace, then
        // the current call stack.
        internal static void ExtractStringFromExceptionInternal(object exceptionObject, out string message,
                                                                out string stackTrace)
        {
            if (exceptionObject == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with null exception");
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an object that is not an exception");

            StringBuilder builder = new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
            message = "";
            string trace = "";
            for (Exception e = exception; e != null; e = e.InnerException)
            {
                trace = String.IsNullOrEmpty(trace) ? e.StackTrace : e.StackTrace + kLineBreak + trace;
                string text = e.GetType().Name;
                if (e.Message != null && e.Message.Trim().Length != 0)
                    text = text + kMessageSeparator + e.Message;
                message = text;
                if (e.InnerException != null)
                    trace = kRethrowPrefix + text + kLineBreak + trace;
            }
            builder.Append(trace + kLineBreak);
            builder.Append(FormatStackTrace(new StackTrace(1, true)));
            stackTrace = builder.ToString();
        }

        // Cleans a text in the runtime's stack format line by line; with strip the engine's own
        // frames are dropped or lose their locations.
        internal static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return String.Empty;
            string[] lines = oldString.Split('\n');
            StringBuilder output = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; i++)
                lines[i] = lines[i].Trim();

            for (int i = 0; i < lines.Length; i++)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n')
                    continue;
                if (line.StartsWith(kEndOfTraceMarker))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kEngineInvocationFrame))
                    break;
                if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemFrameType(line))
                {
                    if (IsSystemFrameType(lines[i + 1]))
                        continue;
                    int cut = line.IndexOf(kSystemFrameLocation);
                    if (cut != -1)
                        line = line.Substring(0, cut);
                }
                if (line.IndexOf(kNativeWrapperFrame) != -1 || line.IndexOf(kRuntimeInvokeFrame) != -1 ||
                    line.IndexOf(kDelegateInvokeFrame) != -1)
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kBracketedLineStart) &&
                    line.EndsWith(kBracketedLineEnd))
                    continue;
                if (line.StartsWith(kFramePrefix))
                    line = line.Remove(0, kFramePrefix.Length);

                int markerStart = line.IndexOf(kOffsetMarkerStart);
                int markerEnd = markerStart == -1 ? -1 : line.IndexOf(kBracketedLineEnd, markerStart);
                if (markerStart != -1 && markerEnd > markerStart)
                    line = line.Remove(markerStart, markerEnd - markerStart + 1);

                line = line.Replace(kUnknownFileLocation, "");
                if (projectFolder.Length != 0)
                    line = line.Replace(projectFolder, "");
                line = line.Replace('\\', '/');

                int location = line.LastIndexOf(kRuntimeLocation);
                if (location != -1)
                {
                    line = line.Remove(location, kRuntimeLocation.Length);
                    line = line.Insert(location, kLocationOpener);
                    line = line.Insert(line.Length, kCloseBracket);
                }
                output.Append(line + kLineBreak);
            }
            return output.ToString();
        }

        // Each method's frame text before its location, made once: naming a method through
        // reflection costs several times the stack walk itself. Any thread that logs may
        // format, so the table is locked.
        static readonly Dictionary<MethodBase, string> s_FrameNames = new Dictionary<MethodBase, string>();

        static string FrameName(MethodBase method, Type type)
        {
            lock (s_FrameNames)
            {
                string name;
                if (s_FrameNames.TryGetValue(method, out name))
                    return name;
                StringBuilder builder = new StringBuilder(64);
                string typeNamespace = type.Namespace;
                if (!String.IsNullOrEmpty(typeNamespace))
                    builder.Append(typeNamespace).Append(kNamespaceSeparator);
                builder.Append(type.Name).Append(kMethodSeparator).Append(method.Name).Append(kOpenBracket);
                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; p++)
                {
                    if (p != 0)
                        builder.Append(kListSeparator);
                    builder.Append(parameters[p].ParameterType.Name);
                }
                builder.Append(kCloseBracket);
                name = builder.ToString();
                s_FrameNames.Add(method, name);
                return name;
            }
        }

        static string FormatStackTrace(StackTrace stackTrace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; i++)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type type = method.DeclaringType;
                if (type == null)
                    continue;
                builder.Append(FrameName(method, type));

                string file = frame.GetFileName();
                if (file != null && !(type.Name == kUnlocatedTypeName && type.Namespace == kUnlocatedTypeNamespace))
                {
                    builder.Append(kLocationOpener);
                    if (file.StartsWith(projectFolder))
                        file = file.Substring(projectFolder.Length);
                    builder.Append(file).Append(kMethodSeparator).Append(frame.GetFileLineNumber())
                        .Append(kCloseBracket);
                }
                builder.Append(kLineBreak);
            }
            return builder.ToString();
        }

        // Frames of the class libraries and of the engine itself, as the runtime's stack format
        // writes them.
        static bool IsSystemFrameType(object name)
        {
            string text = (string)name;
            return text.StartsWith("at System.") || text.StartsWith("at Mono.") || text.StartsWith("at VexelEngine.") ||
                   text.StartsWith("at Microsoft.") || text.StartsWith("at (wrapper ") || text.StartsWith("at <Module>");
        }
    }
}
