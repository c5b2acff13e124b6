using System;
using VexelEngine;

namespace VexelBenchmarks
{
    // The value types' hot operations over arrays of independent inputs, each result stored,
    // as a frame transforms many points or composes many matrices. The inputs are rigid
    // motions and the points they move, so every value stays finite.
    public static class MathLoops
    {
        public const int kLength = 1000;

        static readonly Matrix4x4 s_Turn;
        static readonly Quaternion s_Rotation;
        static readonly Matrix4x4[] s_Matrices = new Matrix4x4[kLength];
        static readonly Matrix4x4[] s_Products = new Matrix4x4[kLength];
        static readonly Vector3[] s_Points = new Vector3[kLength];
        static readonly Vector3[] s_Moved = new Vector3[kLength];

        static MathLoops()
        {
            s_Rotation = Quaternion.AngleAxis(10, new Vector3(1, 2, 3));
            s_Turn = Matrix4x4.TRS(new Vector3(0.5f, -0.25f, 1), s_Rotation, Vector3.one);
            Matrix4x4 m = Matrix4x4.identity;
            for (int i = 0; i < kLength; ++i)
            {
                s_Matrices[i] = m;
                m = m * s_Turn;
                s_Points[i] = new Vector3(i, -0.5f * i, 0.25f * i);
            }
        }

        public static float MatrixProducts()
        {
            Matrix4x4 turn = s_Turn;
            for (int i = 0; i < kLength; ++i)
                s_Products[i] = s_Matrices[i] * turn;
            return s_Products[kLength - 1].m03;
        }

        public static float PointTransforms()
        {
            Matrix4x4 turn = s_Turn;
            for (int i = 0; i < kLength; ++i)
                s_Moved[i] = turn.MultiplyPoint3x4(s_Points[i]);
            return s_Moved[kLength - 1].x;
        }

        public static float Rotations()
        {
            Quaternion rotation = s_Rotation;
            for (int i = 0; i < kLength; ++i)
                s_Moved[i] = rotation * s_Points[i];
            return s_Moved[kLength - 1].x;
        }

        // The bytes this thread allocates over passes * kLength rotations of a vector.
        public static long RotationAllocatedBytes(int passes)
        {
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < passes; ++i)
                Rotations();
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }
    }
}
