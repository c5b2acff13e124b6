using System;
using System.Collections;
using System.Reflection;
using System.Runtime.InteropServices;
using VexelEngine;
using static EngineObjectTests.CaseTexts;
using Object = VexelEngine.Object;

namespace EngineObjectTests
{
    // Behaviours and script behaviours from scripts.
    public static class BehaviourCases
    {
        // The engine's named calls, as the engine makes them.
        static object CallSetup(string method, object target, string name, object variable)
        {
            Type setup = typeof(MonoBehaviour).Assembly.GetType("VexelEngine.SetupCoroutine");
            MethodInfo invoke = setup.GetMethod(method, BindingFlags.Static | BindingFlags.NonPublic);
            return invoke.Invoke(null, new object[] { target, name, variable });
        }

        // One reference seen as two classes: a wrapper of another engine class reaches the
        // script behaviour's calls as a caller that bypasses the type checks would hand it over.
        [StructLayout(LayoutKind.Explicit)]
        struct SameReference
        {
            [FieldOffset(0)] public Object engineObject;
            [FieldOffset(0)] public MonoBehaviour behaviour;
        }

        public static string[] Calls()
        {
            Begin();
            Probe hero = Level.Hero();
            AddRaised(() => hero.InvokeRepeating("Ping", 1, 0.00001f));
            AddRaised(() => hero.InvokeRepeating("Ping", 1, -1));
            AddRaised(() => hero.InvokeRepeating("Ping", 1, float.NaN));
            Add(hero.IsInvoking());
            hero.CancelInvoke();
            hero.InvokeRepeating("Ping", 1, 0.00002f);
            Add(hero.IsInvoking("Ping") + " " + hero.IsInvoking("Hello"));
            hero.CancelInvoke("Ping");
            Add(hero.IsInvoking());
            AddRaised(() => hero.StartCoroutine((IEnumerator)null));
            Probe dead = new GameObject("Dead").AddComponent<Probe>();
            Object.DestroyImmediate(dead.gameObject);
            AddRaised(() => dead.StartCoroutine((IEnumerator)null));
            AddRaised(() => dead.enabled = false);
            Probe made = new Probe();
            AddRaised(() => made.Invoke("Ping", 1));
            hero.enabled = false;
            Add(hero.enabled);
            hero.enabled = true;
            Add(hero.enabled);
            hero.useGUILayout = false;
            Add(hero.useGUILayout);
            CallSetup("InvokeMember", hero, "Hello", null);
            CallSetup("InvokeMember", hero, "HelloWith", 5);
            CallSetup("InvokeStatic", typeof(Probe), "StaticHello", null);
            Add(Probe.Log());
            MonoBehaviour notBehaviour = new SameReference { engineObject = hero.transform }.behaviour;
            AddRaised(() => notBehaviour.StartCoroutine(hero.OneFrame()));
            AddRaised(() => notBehaviour.StartCoroutine("OneFrame", null));
            AddRaised(() => notBehaviour.StopCoroutine(hero.OneFrame()));

            // Two coroutines of a name waiting on delayed calls both end; of two waiting on
            // other coroutines only the first in the list stops.
            hero.StartCoroutine("Named");
            hero.StartCoroutine("Named");
            hero.StopCoroutine("Named");
            hero.StartCoroutine("Waiter", hero.StartCoroutine("OneFrame"));
            hero.StartCoroutine("Waiter", hero.StartCoroutine("OneFrame"));
            hero.StopCoroutine("Waiter");
            return End();
        }

        // What the behaviour heard in the frames since the calls.
        public static string[] AfterFrames()
        {
            Begin();
            Add(Probe.Log());
            return End();
        }
    }
}
