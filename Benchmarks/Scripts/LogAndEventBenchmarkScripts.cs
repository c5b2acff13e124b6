using System;
using VexelEngine;
using VexelEngine.Events;

namespace VexelBenchmarks
{
    // Script messages to the engine log and invocations of an engine event with four runtime
    // listeners, kLength per pass.
    public static class LogAndEventLoops
    {
        public const int kLength = 1000;

        static readonly VexelEvent s_Event = new VexelEvent();
        static int s_Heard;

        static LogAndEventLoops()
        {
            for (int i = 0; i < 4; ++i)
                s_Event.AddListener(() => ++s_Heard);
        }

        public static void LogShortMessages()
        {
            for (int i = 0; i < kLength; ++i)
                Debug.Log("Short message");
        }

        public static int InvokeEvent()
        {
            for (int i = 0; i < kLength; ++i)
                s_Event.Invoke();
            return s_Heard;
        }

        // The managed bytes this thread allocates over passes * kLength invocations.
        public static long EventAllocatedBytes(int passes)
        {
            InvokeEvent();
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < passes; ++i)
                InvokeEvent();
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }
    }
}
