using System;
using System.Reflection;
using System.Runtime.Serialization;
using VexelEngine;

namespace CoreBindingTests
{
    // The stack-trace utility's texts and the engine exceptions, returned as texts.
    public static class StackTraceCases
    {
        static object CallUtility(string name, params object[] arguments)
        {
            MethodInfo method = typeof(StackTraceUtility).GetMethod(name, BindingFlags.NonPublic | BindingFlags.Static);
            try
            {
                return method.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static Exception Caught(Action action)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                return e;
            }
            return null;
        }

        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.NoInlining)]
        static void ThrowInnermost() { throw new InvalidOperationException("innermost"); }

        static void ThrowMiddle()
        {
            try { ThrowInnermost(); }
            catch (Exception e) { throw new ArgumentException("middle", e); }
        }

        static void ThrowOuter()
        {
            try { ThrowMiddle(); }
            catch (Exception e) { throw new VexelException("outer", e); }
        }

        // message, then the stack text.
        public static string[] NestedException()
        {
            object[] arguments = { Caught(ThrowOuter), null, null };
            CallUtility("ExtractStringFromExceptionInternal", arguments);
            return new string[] { (string)arguments[1], (string)arguments[2] };
        }

        public static string[] BlankMessageAndBadArguments()
        {
            object[] arguments = { Caught(() => { throw new InvalidOperationException("  "); }), null, null };
            CallUtility("ExtractStringFromExceptionInternal", arguments);
            return new string[] {
                (string)arguments[1],
                Caught(() => CallUtility("ExtractStringFromExceptionInternal", null, null, null)).GetType().Name,
                Caught(() => CallUtility("ExtractStringFromExceptionInternal", "text", null, null)).GetType().Name,
                Caught(() => CallUtility("IsSystemFrameType", 5)).GetType().Name,
            };
        }

        public static string[] Postprocess(string text, bool strip)
        {
            return new string[] { (string)CallUtility("PostprocessStacktrace", text, strip) };
        }

        public static string[] PostprocessEmpty()
        {
            return new string[] {
                (string)CallUtility("PostprocessStacktrace", null, true),
                (string)CallUtility("PostprocessStacktrace", "", true),
            };
        }

        static string Here() { return StackTraceUtility.ExtractStackTrace(); }

        // The current stack with the project folder "" and then with the folder of this file.
        public static string[] CurrentStack()
        {
            string folder = System.IO.Path.GetDirectoryName(new System.Diagnostics.StackFrame(0, true).GetFileName()) + "/";
            string whole = Here();
            CallUtility("SetProjectFolder", folder);
            string relative = Here();
            CallUtility("SetProjectFolder", "");
            return new string[] { whole, relative };
        }

        static string Describe(Exception e)
        {
            return e.GetType().Name + " " + e.HResult.ToString("X8") + " " + e.Message;
        }

        public static string[] EngineExceptions()
        {
            SerializationInfo info = new SerializationInfo(typeof(VexelException), new FormatterConverter());
            new SystemException("stored").GetObjectData(info, new StreamingContext());
            ConstructorInfo serializing = typeof(VexelException).GetConstructor(
                BindingFlags.NonPublic | BindingFlags.Instance, null,
                new Type[] { typeof(SerializationInfo), typeof(StreamingContext) }, null);
            Exception restored = (Exception)serializing.Invoke(new object[] { info, new StreamingContext() });
            return new string[] {
                Describe(new VexelException()),
                Describe(new MissingComponentException()),
                Describe(new UnassignedReferenceException("unassigned")),
                Describe(new MissingReferenceException("missing", new Exception())),
                Describe(restored),
                (DateTime.Now - SystemClock.now).TotalSeconds < 60 ? "now" : "not now",
            };
        }
    }
}
