using System;
using VexelEngine;

namespace VexelBenchmarks
{
    // Counts the mouse messages without allocating.
    public class QuietMouseReceiver : MonoBehaviour
    {
        static int s_Count;

        void OnMouseDown() { ++s_Count; }
        void OnMouseUp() { ++s_Count; }
        void OnMouseDrag() { ++s_Count; }
        void OnMouseEnter() { ++s_Count; }
        void OnMouseOver() { ++s_Count; }
        void OnMouseExit() { ++s_Count; }
    }

    public static class MouseProbes
    {
        public static long AllocatedBytes() { return GC.GetAllocatedBytesForCurrentThread(); }
    }
}
