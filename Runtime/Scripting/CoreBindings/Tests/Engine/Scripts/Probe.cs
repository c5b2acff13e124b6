using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using VexelEngine;

namespace EngineObjectTests
{
    // Implemented by the test program.
    public static class Native
    {
        // Gives the game object a tag number that has no name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetUnnamedTag(GameObject gameObject);
        // A Transform that belongs to no game object.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Transform NewDetachedTransform();
    }

    // A behaviour that writes what it hears into one shared log: "<game object>.<call>".
    public class Probe : MonoBehaviour
    {
        public static List<string> Heard = new List<string>();
        public static float FixedDeltaTimeSeen = -1;
        public static float DeltaTimeInFixedStep = -2;

        void Hello() { Heard.Add(name + ".Hello"); }
        void HelloWith(object value) { Heard.Add(name + ".HelloWith " + (value == null ? "null" : value.ToString())); }
        void Ping() { Heard.Add(name + ".Ping"); }
        void HearInt(int value) { Heard.Add(name + ".HearInt " + value); }
        void HearString(string value) { Heard.Add(name + ".HearString " + value); }
        void HearTransform(Transform value) { Heard.Add(name + ".HearTransform " + (value == null ? "null" : value.name)); }
        void HearEventText(string value) { Heard.Add(name + ".HearEventText " + value); }
        static void StaticHello() { Heard.Add("Probe.StaticHello"); }
        void RemoveSelf()
        {
            Heard.Add(name + ".RemoveSelf");
            DestroyImmediate(this);
        }
        void FixedUpdate()
        {
            DeltaTimeInFixedStep = Time.deltaTime;
            FixedDeltaTimeSeen = Time.fixedDeltaTime;
        }

        static int s_Waiters;

        // Numbered in the order they start.
        public IEnumerator Waiter(Coroutine on)
        {
            int number = ++s_Waiters;
            yield return on;
            Heard.Add(name + ".Waiter " + number + " ended");
        }

        public IEnumerator OneFrame()
        {
            yield return null;
        }

        public IEnumerator Named()
        {
            yield return null;
            Heard.Add(name + ".Named ended");
        }

        public static string Log()
        {
            string joined = string.Join("|", Heard.ToArray());
            Heard.Clear();
            return joined;
        }
    }

    // The level's one behaviour, the host of calls that need a behaviour of the level.
    public static class Level
    {
        public static Probe Hero() { return GameObject.Find("Hero").GetComponent<Probe>(); }
    }
}
