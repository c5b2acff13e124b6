using System;
using VexelEngine;

namespace MouseEventTesting
{
    // Counts the mouse messages without allocating.
    public class QuietMouseReceiver : MonoBehaviour
    {
        static int s_Count;

        public static int Count() { return s_Count; }

        // The managed bytes this thread allocated so far.
        public static long AllocatedBytes() { return GC.GetAllocatedBytesForCurrentThread(); }

        void OnMouseDown() { ++s_Count; }
        void OnMouseUp() { ++s_Count; }
        void OnMouseDrag() { ++s_Count; }
        void OnMouseEnter() { ++s_Count; }
        void OnMouseOver() { ++s_Count; }
        void OnMouseExit() { ++s_Count; }
    }
}
