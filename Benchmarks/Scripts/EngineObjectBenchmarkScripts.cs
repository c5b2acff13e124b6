using System;
using System.Runtime.CompilerServices;
using VexelEngine;

namespace VexelBenchmarks
{
    // Loops of kLength engine-object calls, each a pass of the native benchmark: a bare
    // internal call beside the comparison with null, the world position of a transform five
    // levels deep and a component lookup on a game object with five components.
    public static class EngineObjectLoops
    {
        public const int kLength = 1000;

        // Implemented by the benchmark program: returns 1 and does nothing else.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int BareCall();

        static GameObject s_Target;
        static Transform s_Leaf;

        // target carries five components, its Light last.
        public static void Setup(GameObject target)
        {
            s_Target = target;
            Transform parent = null;
            for (int depth = 0; depth < 5; ++depth)
            {
                Transform level = new GameObject("Level" + depth).transform;
                level.parent = parent;
                level.localPosition = new Vector3(1, 0, 0);
                level.localRotation = Quaternion.Euler(0, 10, 0);
                parent = level;
            }
            s_Leaf = parent;
        }

        public static int BareCalls()
        {
            int sum = 0;
            for (int i = 0; i < kLength; ++i)
                sum += BareCall();
            return sum;
        }

        public static int NullComparisons()
        {
            int count = 0;
            for (int i = 0; i < kLength; ++i)
            {
                if (s_Target == null)
                    ++count;
            }
            return count;
        }

        public static float PositionGets()
        {
            float sum = 0;
            for (int i = 0; i < kLength; ++i)
                sum += s_Leaf.position.x;
            return sum;
        }

        public static void PositionSets()
        {
            Vector3 position = new Vector3(1, 2, 3);
            for (int i = 0; i < kLength; ++i)
                s_Leaf.position = position;
        }

        public static int ComponentLookups()
        {
            int found = 0;
            for (int i = 0; i < kLength; ++i)
            {
                if ((object)s_Target.GetComponent<Light>() != null)
                    ++found;
            }
            return found;
        }

        // The managed bytes the four measured loops allocate over the passes.
        public static long AllocatedBytes(int passes)
        {
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < passes; ++i)
            {
                NullComparisons();
                PositionGets();
                PositionSets();
                ComponentLookups();
            }
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }
    }
}
