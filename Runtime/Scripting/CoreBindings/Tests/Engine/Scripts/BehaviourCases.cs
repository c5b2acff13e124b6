using System;
using System.Collections;
using System.Reflection;
using VexelEngine;
using static EngineObjectTests.CaseTexts;
using Object = VexelEngine.Object;

namespace EngineObjectTests
{
    // Behaviours and script behaviours from scripts.
    public static class BehaviourCases
    {
        static object InvokeMember(object behaviour, string name, object variable)
        {
            Type setup = typeof(MonoBehaviour).Assembly.GetType("VexelEngine.SetupCoroutine");
            MethodInfo invoke = setup.GetMethod("InvokeMember", BindingFlags.Static | BindingFlags.NonPublic);
            return invoke.Invoke(null, new object[] { behaviour, name, variable });
        }

        public static string[] Calls()
        {
            Begin();
            Probe hero = Level.Hero();
            AddRaised(() => hero.InvokeRepeating("Ping", 1, 0.00001f));
            AddRaised(() => hero.InvokeRepeating("Ping", 1, -1));
            AddRaised(() => hero.InvokeRepeating("Ping", 1, float.NaN));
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
            InvokeMember(hero, "Hello", null);
            InvokeMember(hero, "HelloWith", 5);
            Add(Probe.Log());
            return End();
        }
    }
}
