using Rig;
using static VexelTesting.CaseResults;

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

        // Float roundings of SinCos at every whole degree from -720 to 720 and at 2000 angles
        // spread over +-100000 degrees, each converted as the runtime converts degrees; then
        // the answers beyond the reduced range and for NaN.
        public static double[] SineAndCosine()
        {
            Begin();
            for (int degrees = -720; degrees <= 720; ++degrees)
                AddSinCos(degrees);
            for (int i = 0; i < 2000; ++i)
                AddSinCos((i * 7919 % 2000 - 1000) * 100.37f);
            double sin, cos;
            RigMath.SinCos(3e7, out sin, out cos);
            Add(sin, cos);
            RigMath.SinCos(double.NaN, out sin, out cos);
            Add(double.IsNaN(sin) && double.IsNaN(cos));
            return End();
        }

        static void AddSinCos(float degrees)
        {
            float radians = degrees * RigMath.Pi / 180;
            double sin, cos;
            RigMath.SinCos(radians, out sin, out cos);
            Add((float)sin, (float)cos);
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
