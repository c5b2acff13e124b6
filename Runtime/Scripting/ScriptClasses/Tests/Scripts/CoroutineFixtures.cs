using System;
using System.Collections;
using VexelEngine;

// Probes of coroutines and delayed invokes: each writes its steps into the event log.
namespace ScriptTests
{
    // Marks the frame's update passes, so the log shows where each resumption lands.
    public class FrameMarks : MonoBehaviour
    {
        void FixedUpdate() { EventLog.Add("F"); }
        void Update() { EventLog.Add("U"); }
        void LateUpdate() { EventLog.Add("L"); }
    }

    public class CoroutineProbe : MonoBehaviour
    {
        public static Coroutine s_Handle;
        public static Coroutine s_Other;
        public static string s_Error;

        IEnumerator Waits()
        {
            EventLog.Add("w0");
            yield return null;
            EventLog.Add("null");
            yield return new WaitForFixedUpdate();
            EventLog.Add("fixed");
            yield return new WaitForEndOfFrame();
            EventLog.Add("end");
            yield return new WaitForSeconds(0.25f);
            EventLog.Add("seconds");
        }

        IEnumerator Named(string tag)
        {
            EventLog.Add(tag + "0");
            yield return null;
            EventLog.Add(tag + "1");
            yield return null;
            EventLog.Add(tag + "2");
        }

        IEnumerator EndsAtOnce()
        {
            EventLog.Add("once");
            yield break;
        }

        IEnumerator Child()
        {
            EventLog.Add("child0");
            yield return null;
            EventLog.Add("child1");
        }

        IEnumerator Parent()
        {
            EventLog.Add("parent0");
            yield return StartCoroutine(Child());
            EventLog.Add("parent1");
        }

        IEnumerator YieldsFinished()
        {
            Coroutine finished = StartCoroutine("Lingers");
            yield return null;
            EventLog.Add("before");
            yield return finished;
            EventLog.Add("after");
        }

        IEnumerator Lingers()
        {
            yield return null;
        }

        IEnumerator Waiter(string tag)
        {
            EventLog.Add(tag + "0");
            yield return s_Handle;
            EventLog.Add(tag + "1");
        }

        IEnumerator StopsItself()
        {
            EventLog.Add("stopping");
            StopAllCoroutines();
            yield return null;
            EventLog.Add("never");
        }

        IEnumerator YieldsOperation(AsyncOperation operation, string tag)
        {
            EventLog.Add(tag + "0");
            yield return operation;
            EventLog.Add(tag + "1");
        }

        public static bool HandleIsNull() { return s_Handle == null; }
        public static string Error() { return s_Error; }
        // Lets the collector finalise the Coroutine objects nothing refers to any more.
        public static void Collect() { GC.Collect(); GC.WaitForPendingFinalizers(); }

        void StartWaits() { StartCoroutine(Waits()); }
        void StartNamedTwice() { StartCoroutine("Named", "a"); StartCoroutine("Named", "b"); }
        void StopNamed() { StopCoroutine("Named"); }
        void StartEndsAtOnce() { s_Handle = StartCoroutine(EndsAtOnce()); }
        void StartParent() { StartCoroutine(Parent()); }
        void StartYieldsFinished() { StartCoroutine(YieldsFinished()); }
        void StartTwoWaiters()
        {
            s_Handle = StartCoroutine("Named", "t");
            StartCoroutine(Waiter("x"));
            StartCoroutine(Waiter("y"));
        }
        void StartStopsItself() { StartCoroutine(StopsItself()); }
        void StartMissing() { s_Handle = StartCoroutine("NoSuchMethod"); }
        void StartNullRoutine()
        {
            try { StartCoroutine((IEnumerator)null); }
            catch (NullReferenceException e) { s_Error = e.Message; }
        }
        void StartKeptHandle() { s_Handle = StartCoroutine("Named", "k"); }
        void StartLingerers()
        {
            for (int i = 0; i < 100; ++i)
                StartCoroutine(Lingers());
        }
        void DropHandle() { s_Handle = null; }
        void StartByEnumeratorAndStop()
        {
            IEnumerator routine = Named("e");
            StartCoroutine(routine);
            StopCoroutine(routine);
        }
        public void StartTwoOperations(AsyncOperation operation)
        {
            StartCoroutine(YieldsOperation(operation, "p"));
            StartCoroutine(YieldsOperation(operation, "q"));
        }
    }

    public class InvokeProbe : MonoBehaviour
    {
        public static string s_Error;

        // The instance ID tells the behaviours apart.
        void Ping() { EventLog.Add(GetInstanceID() + ".Ping"); }
        void Pong() { EventLog.Add(GetInstanceID() + ".Pong"); }

        void InvokeOnceByRateZero() { InvokeRepeating("Ping", 0.0f, 0.0f); }
        void InvokeTwoNames() { Invoke("Ping", 0.15f); InvokeRepeating("Pong", 0.05f, 0.1f); }
        void CancelPing() { CancelInvoke("Ping"); }
        void CancelAll() { CancelInvoke(); }
        public bool Invoking() { return IsInvoking(); }
        public bool InvokingPing() { return IsInvoking("Ping"); }
        public string TryRate(float rate)
        {
            try { InvokeRepeating("Ping", 0.0f, rate); return "queued"; }
            catch (VexelException e) { return e.GetType().Name + ": " + e.Message; }
        }
    }
}
