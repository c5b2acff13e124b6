using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.InteropServices;
using VexelEngine;
using VexelEngine.Events;

namespace EngineObjectTests
{
    // Engine events: listener order, listeners that change the event while it runs, the shared
    // argument array, stored listeners and their modes, and the native callback list. Each case
    // returns what the listeners heard.
    public static class EventCases
    {
        const BindingFlags kInstance = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;

        class TextEvent : VexelEvent<string>
        {
        }

        // The listeners here and the probe's methods write to the probe's one log.
        static List<string> s_Heard = Probe.Heard;

        static string[] Heard()
        {
            string[] heard = s_Heard.ToArray();
            s_Heard.Clear();
            return heard;
        }

        // The event's stored listeners, which only the engine's tools edit.
        static object StoredCalls(VexelEventCore e)
        {
            return typeof(VexelEventCore).GetField("m_PersistentCalls", kInstance).GetValue(e);
        }

        static void Store(VexelEventCore e, string register, params object[] arguments)
        {
            object calls = StoredCalls(e);
            calls.GetType().GetMethod("AddListener", kInstance, null, new Type[0], null).Invoke(calls, null);
            calls.GetType().GetMethod(register, kInstance).Invoke(calls, arguments);
        }

        static PersistentCall StoredCall(VexelEventCore e, int index)
        {
            object calls = StoredCalls(e);
            return (PersistentCall)calls.GetType().GetMethod("GetListener", kInstance).Invoke(calls, new object[] { index });
        }

        static Probe Hero()
        {
            return VexelEngine.Object.FindObjectOfType<Probe>();
        }

        public static string[] Order()
        {
            Probe hero = Hero();
            VexelEvent e = new VexelEvent();
            Store(e, "RegisterVoidPersistentListener", 0, hero, "Hello");
            Store(e, "RegisterVoidPersistentListener", 1, hero, "Ping");
            e.OnAfterDeserialize();
            e.AddListener(() => s_Heard.Add("R1"));
            e.AddListener(() => s_Heard.Add("R2"));
            e.Invoke();
            return Heard();
        }

        public static string[] ChangesWhileInvoking()
        {
            VexelEvent e = new VexelEvent();
            VexelEventAction removeSelf = null;
            removeSelf = () => { s_Heard.Add("removes itself"); e.RemoveListener(removeSelf); };
            e.AddListener(() => { s_Heard.Add("adds"); e.AddListener(() => s_Heard.Add("added")); });
            e.AddListener(removeSelf);
            e.AddListener(() => s_Heard.Add("skipped"));
            e.AddListener(() => s_Heard.Add("after"));
            e.Invoke();
            s_Heard.Add("--");
            e.Invoke();
            return Heard();
        }

        // The managed bytes 1000 invocations of an event with four listeners allocate.
        public static string[] InvokeAllocations()
        {
            VexelEvent e = new VexelEvent();
            int heard = 0;
            for (int i = 0; i < 4; ++i)
                e.AddListener(() => ++heard);
            long bytes = 0;
            // The first pass runs each call site once.
            for (int pass = 0; pass < 2; ++pass)
            {
                long before = GC.GetAllocatedBytesForCurrentThread();
                for (int i = 0; i < 1000; ++i)
                    e.Invoke();
                bytes = GC.GetAllocatedBytesForCurrentThread() - before;
            }
            return new string[] { bytes.ToString(), heard.ToString() };
        }

        public static string[] SharedArguments()
        {
            VexelEvent<string> e = new VexelEvent<string>();
            bool nested = false;
            e.AddListener(text => s_Heard.Add("first " + text));
            e.AddListener(text =>
            {
                if (nested)
                    return;
                nested = true;
                e.Invoke("inner");
            });
            e.AddListener(text => s_Heard.Add("last " + text));
            e.Invoke("outer");
            return Heard();
        }

        public static string[] StoredModes()
        {
            Probe hero = Hero();
            TextEvent e = new TextEvent();
            Store(e, "RegisterIntPersistentListener", 0, hero, 7, "HearInt");
            Store(e, "RegisterStringPersistentListener", 1, hero, "fixed", "HearString");
            Store(e, "RegisterObjectPersistentListener", 2, hero, hero.transform, "HearTransform");
            Store(e, "RegisterObjectPersistentListener", 3, hero, hero.transform, "HearTransform");
            Store(e, "RegisterEventPersistentListener", 4, hero, "HearEventText");
            Store(e, "RegisterVoidPersistentListener", 5, hero, "NoSuchMethod");
            Store(e, "RegisterVoidPersistentListener", 6, hero, "Hello");
            object calls = StoredCalls(e);
            calls.GetType().GetMethod("UnregisterPersistentListener", kInstance).Invoke(calls, new object[] { 6 });
            // The fourth call's object is no longer of the recorded class.
            PersistentCallArguments arguments = StoredCall(e, 3).arguments;
            typeof(PersistentCallArguments).GetField("m_ObjectArgument", kInstance).SetValue(arguments, hero.gameObject);
            e.OnAfterDeserialize();
            e.Invoke("from the event");
            string count = e.GetPersistentEventCount() + " " + e.GetPersistentMethodName(0) + " " +
                           (e.GetPersistentTarget(0) == hero) + " " + StoredCall(e, 2).arguments.objectArgumentAssemblyTypeName.StartsWith("VexelEngine.Transform");
            s_Heard.Add(count);
            return Heard();
        }

        public static string[] OffState()
        {
            Probe hero = Hero();
            VexelEvent e = new VexelEvent();
            Store(e, "RegisterVoidPersistentListener", 0, hero, "Hello");
            Store(e, "RegisterVoidPersistentListener", 1, hero, "Ping");
            e.SetPersistentListenerState(0, PersistentCallState.Off);
            e.Invoke();
            s_Heard.Add("--");
            e.SetPersistentListenerState(0, PersistentCallState.On);
            e.Invoke();
            return Heard();
        }

        public static string[] Failures()
        {
            List<string> raised = new List<string>();
            VexelEvent<string> e = new VexelEvent<string>();
            e.AddListener(text => s_Heard.Add(text));
            MethodInfo invoke = typeof(VexelEventCore).GetMethod("Invoke", kInstance);
            foreach (object[] arguments in new object[][] { new object[] { 5 }, new object[0] })
            {
                try
                {
                    invoke.Invoke(e, new object[] { arguments });
                    raised.Add("none");
                }
                catch (TargetInvocationException x)
                {
                    raised.Add(x.InnerException.GetType().Name);
                }
            }
            try
            {
                e.GetPersistentTarget(0);
            }
            catch (ArgumentOutOfRangeException)
            {
                raised.Add("ArgumentOutOfRangeException");
            }
            raised.AddRange(Heard());
            return raised.ToArray();
        }

        public static string[] NativeReferences()
        {
            NativeReferenceBase empty = new NativeReferenceBase();
            return new string[] { (empty == null).ToString(), ((bool)empty).ToString(), empty.Equals(null).ToString(),
                                  empty.Equals("text").ToString() };
        }

        public static void Boom() { throw new InvalidOperationException("boom"); }

        // The native callback list: the methods in order on the target, the one that throws
        // logged.
        public static string[] Callbacks()
        {
            Probe hero = Hero();
            Type probe = typeof(Probe);
            IntPtr[] methods = {
                probe.GetMethod("Hello", kInstance).MethodHandle.Value,
                typeof(EventCases).GetMethod("Boom").MethodHandle.Value,
                probe.GetMethod("Ping", kInstance).MethodHandle.Value,
            };
            GCHandle handle = GCHandle.Alloc(methods);
            Type bindings = typeof(VexelEvent).Assembly.GetType("VexelEngine.Events.WeakListenerBindings");
            MethodInfo invoke = bindings.GetMethod("InvokeCallbacks");
            invoke.Invoke(null, new object[] { hero, GCHandle.ToIntPtr(handle), new object[0] });
            invoke.Invoke(null, new object[] { null, GCHandle.ToIntPtr(handle), new object[0] });
            handle.Free();
            return Heard();
        }
    }
}
