using System;
using System.Collections.Generic;
using System.Reflection;
using VexelEngine;

namespace VexelBenchmarks
{
    public class BenchmarkSliderState
    {
        public float value;
    }

    // A GUI pass's look-ups of its controls' states: 64 controls, each found 1000 / 64 times
    // per pass, through the engine's cache and through a bare dictionary with the same type
    // test. And the text element lists' enumerator, whose only allocation is itself.
    public static class ControlStateLoops
    {
        public const int kLength = 1000;
        const int kControls = 64;

        static readonly Dictionary<int, object> s_Bare = new Dictionary<int, object>();
        static readonly ResizableList<UIVertex> s_Vertices;

        static int ControlID(int i)
        {
            return 1000 + (i & (kControls - 1)) * 7;
        }

        static ControlStateLoops()
        {
            for (int i = 0; i < kControls; ++i)
            {
                GUIControlStateCache.GetControlState(typeof(BenchmarkSliderState), ControlID(i));
                s_Bare[ControlID(i)] = new BenchmarkSliderState();
            }
            s_Vertices = new ResizableList<UIVertex>(64);
            s_Vertices.Resize(64, false);
        }

        public static int CachedStates()
        {
            int found = 0;
            Type type = typeof(BenchmarkSliderState);
            for (int i = 0; i < kLength; ++i)
            {
                if (GUIControlStateCache.GetControlState(type, ControlID(i)) != null)
                    ++found;
            }
            return found;
        }

        public static int BareDictionaryStates()
        {
            int found = 0;
            Type type = typeof(BenchmarkSliderState);
            for (int i = 0; i < kLength; ++i)
            {
                object state;
                if (s_Bare.TryGetValue(ControlID(i), out state) && state != null && state.GetType() == type)
                    ++found;
            }
            return found;
        }

        static float SumOfVertices()
        {
            float sum = 0;
            foreach (UIVertex vertex in s_Vertices)
                sum += vertex.position.x;
            return sum;
        }

        // The bytes this thread allocates over that many enumerations of a 64-vertex list, and
        // over that many enumerators made and dropped.
        public static long EnumerationAllocatedBytes(int passes)
        {
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < passes; ++i)
                SumOfVertices();
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }

        public static long EnumeratorAllocatedBytes(int passes)
        {
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < passes; ++i)
                s_Vertices.GetEnumerator();
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }
    }
}
