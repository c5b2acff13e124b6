using System;
using System.Reflection;
using VexelEngine;

namespace CoreBindingTests
{
    // Debug and the console writer; each call returns what it raised, as "<type>" or "".
    public static class DebugCases
    {
        static string Raised(Action action)
        {
            try
            {
                action();
                return "";
            }
            catch (Exception e)
            {
                return e.GetType().Name;
            }
        }

        public static string[] Results()
        {
            return new string[] {
                Raised(() => Debug.Log("plain")),
                Raised(() => Debug.Log(null)),
                Raised(() => Debug.LogWarning("careful")),
                Raised(() => Debug.LogWarning(null)),
                Raised(() => Debug.LogError("broken")),
                Raised(() => Debug.LogError(null)),
                Raised(() => Debug.LogError(null, null)),
                Raised(() => Debug.LogException(new InvalidOperationException("thrown"))),
                Raised(() => Debug.OpenConsoleFile()),
                Raised(() => typeof(Debug).GetMethod("Internal_Log", BindingFlags.NonPublic | BindingFlags.Static)
                                 .Invoke(null, new object[] { 5, "level five", null })),
            };
        }

        public static string[] ConsoleState()
        {
            Debug.developerConsoleVisible = true;
            Debug.DrawLine(Vector3.zero, Vector3.one);
            Debug.DrawRay(Vector3.zero, Vector3.one, Color.white, 1f, false);
            Debug.Break();
            Debug.ClearDeveloperConsole();
            return new string[] { Debug.developerConsoleVisible.ToString(), Debug.isDebugBuild.ToString() };
        }

        public static string[] WriteToConsole()
        {
            VexelLogWriter.Init();
            Console.Write('c');
            Console.Write((string)null);
            Console.Write("text");
            return new string[0];
        }
    }
}
