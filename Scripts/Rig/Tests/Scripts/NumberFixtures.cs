using Rig;
using static RigTesting.CaseResults;

namespace RigTests
{
    public static class NumberFixtures
    {
        // Float expressions keep double intermediates and round where they are stored; the
        // inputs come through a call so that no compiler folds them.
        public static double[] Precision()
        {
            Begin();
            float a = 1 + 1 / 4096f;
            Add(MultiplyAdd(a, a, -1));
            return End();
        }

        static float MultiplyAdd(float a, float b, float c)
        {
            return a * b + c;
        }

        public static double[] Truncations()
        {
            Begin();
            float[] inputs = {
                1.9f, -1.9f, -0.5f, 2147483520f, 2147483648f, 3e9f, -2147483648f, -3e9f, float.NaN,
                float.PositiveInfinity, float.NegativeInfinity,
            };
            foreach (float input in inputs)
                Add(RigMath.Trunc32(input));
            return End();
        }
    }
}
