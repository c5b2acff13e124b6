using System;
using VexelEngine;

namespace VexelBenchmarks
{
    // Loops of the value types' hot operations, each step depending on the one before so that
    // the JIT can neither hoist nor drop it. The matrices are rigid motions, so the chains stay
    // finite however long they run.
    public static class MathLoops
    {
        static Matrix4x4 Turn()
        {
            return Matrix4x4.TRS(new Vector3(0.5f, -0.25f, 1), Quaternion.AngleAxis(10, new Vector3(1, 2, 3)),
                                 Vector3.one);
        }

        public static float MatrixProducts(int count)
        {
            Matrix4x4 turn = Turn();
            Matrix4x4 product = Matrix4x4.identity;
            for (int i = 0; i < count; ++i)
                product = product * turn;
            return product.m03;
        }

        public static float PointTransforms(int count)
        {
            Matrix4x4 turn = Turn();
            Vector3 point = new Vector3(1, 2, 3);
            for (int i = 0; i < count; ++i)
                point = turn.MultiplyPoint3x4(point);
            return point.x;
        }

        public static float Rotations(int count)
        {
            Quaternion rotation = Quaternion.AngleAxis(10, new Vector3(1, 2, 3));
            Vector3 v = new Vector3(1, 2, 3);
            for (int i = 0; i < count; ++i)
                v = rotation * v;
            return v.x;
        }

        // The bytes this thread allocates over count rotations of a vector.
        public static long RotationAllocatedBytes(int count)
        {
            long before = GC.GetAllocatedBytesForCurrentThread();
            Rotations(count);
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }
    }
}
