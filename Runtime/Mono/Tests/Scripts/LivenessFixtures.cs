using System;
using System.Reflection;
using System.Threading;

// Object graphs for the liveness walk's tests. LiveTarget is the filter class of most tests.
namespace VexelTests
{
    public class LiveTarget
    {
        public object link;
    }

    public class LiveSubTarget : LiveTarget { }

    public class LiveTagged { }

    public class LiveNode
    {
        public object first;
        public object second;
        public string text;
    }

    public struct LivePair
    {
        public int number;
        public object reference;
    }

    public static class LiveGraphs
    {
        public static object held;
        public static LivePair heldPair;
        // The spinning thread's count, in an array so the test can pin it and read it in place.
        public static long[] spins = new long[1];
        static volatile bool s_StopSpinning;

        // Two nodes and two targets, each pair a cycle; the first node is the root.
        public static LiveNode Cycles()
        {
            var firstTarget = new LiveTarget();
            var secondTarget = new LiveSubTarget();
            firstTarget.link = secondTarget;
            secondTarget.link = firstTarget;
            var root = new LiveNode();
            var other = new LiveNode();
            root.first = other;
            other.first = root;
            other.second = firstTarget;
            root.second = secondTarget;
            return root;
        }

        // A node holding a node, a tagged object and a string.
        public static LiveNode Mixed()
        {
            var root = new LiveNode();
            root.first = new LiveNode();
            root.second = new LiveTagged();
            root.text = "never followed";
            return root;
        }

        public static object[] Targets(int count)
        {
            var targets = new object[count];
            for (int i = 0; i < count; ++i)
                targets[i] = new LiveTarget();
            return targets;
        }

        public static LivePair[] Pairs(int count)
        {
            var pairs = new LivePair[count];
            for (int i = 0; i < count; ++i)
            {
                pairs[i].number = i;
                pairs[i].reference = new LiveTarget();
            }
            return pairs;
        }

        public static void Hold(object value) { held = value; }
        public static void HoldInPair(object value) { heldPair.reference = value; }

        // Stores the value in the first empty static object field of the core library that
        // is an ordinary static; returns its name, or null when there is none.
        public static string HoldInCoreLibrary(object value)
        {
            const BindingFlags statics = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic |
                                         BindingFlags.DeclaredOnly;
            foreach (Type type in typeof(object).Assembly.GetTypes())
            {
                if (type.ContainsGenericParameters)
                    continue;
                foreach (FieldInfo field in type.GetFields(statics))
                {
                    if (field.FieldType != typeof(object) || field.IsLiteral || field.IsInitOnly ||
                        field.IsDefined(typeof(ThreadStaticAttribute), false) || field.GetValue(null) != null)
                        continue;
                    field.SetValue(null, value);
                    return type.FullName + "." + field.Name;
                }
            }
            return null;
        }

        public static void StartSpinning()
        {
            var thread = new Thread(() => { while (!s_StopSpinning) Interlocked.Increment(ref spins[0]); });
            thread.IsBackground = true;
            thread.Start();
            while (Interlocked.Read(ref spins[0]) == 0)
                Thread.Sleep(1);
        }

        public static void StopSpinning() { s_StopSpinning = true; }
    }
}
