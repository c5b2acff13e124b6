using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using VexelEngine;
using VexelTesting;

namespace CoreBindingTests
{
    // Mathf's cases in the order of the native test's table. Every argument passes through
    // an opaque identity so that the JIT cannot fold the call.
    public static class MathfCases
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static float F(float value) { return value; }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static int I(int value) { return value; }

        static double Flag(bool value) { return value ? 1 : 0; }

        static double AbsOfMinimumRaises()
        {
            return Flag(CaseResults.Raises<OverflowException>(() => Mathf.Abs(I(int.MinValue))));
        }

        // current, velocity after one step, then again for a second step.
        static double[] Damp(float current, float target, float velocity, float smoothTime, float deltaTime)
        {
            float output = Mathf.SmoothDamp(F(current), F(target), ref velocity, F(smoothTime), Mathf.Infinity,
                                            F(deltaTime));
            return new double[] { output, velocity };
        }

        public static double[] Results()
        {
            float nan = F(float.NaN);
            List<double> r = new List<double>();
            // Rounding to floats and to integers.
            r.Add(Mathf.Round(F(2.5f)));
            r.Add(Mathf.Round(F(3.5f)));
            r.Add(Mathf.Round(F(-2.5f)));
            r.Add(Mathf.RoundToInt(F(0.5f)));
            r.Add(Mathf.CeilToInt(F(3e9f)));
            r.Add(Mathf.FloorToInt(F(-3e9f)));
            r.Add(Mathf.FloorToInt(nan));
            r.Add(Mathf.Ceil(F(-0.5f)));
            // Sign, clamping, minimum and maximum with NaN.
            r.Add(Mathf.Sign(F(0)));
            r.Add(Mathf.Sign(F(-0.0f)));
            r.Add(Mathf.Sign(nan));
            r.Add(Mathf.Clamp01(nan));
            r.Add(Mathf.Clamp(F(5), F(0), F(3)));
            r.Add(Mathf.Clamp(I(-5), I(0), I(3)));
            r.Add(Mathf.Min(nan, F(1)));
            r.Add(Mathf.Min(F(1), nan));
            r.Add(Mathf.Max(nan, F(1)));
            r.Add(Mathf.Max(F(1), nan));
            r.Add(Mathf.Min(new float[0]));
            r.Add(Mathf.Max(new int[] { I(7) }));
            r.Add(Mathf.Min(F(3), F(1), F(2)));
            r.Add(Mathf.Max(I(3), I(9), I(2)));
            r.Add(Mathf.Abs(F(-2)));
            r.Add(Mathf.Abs(I(-2)));
            r.Add(AbsOfMinimumRaises());
            // Wrapping and angles.
            r.Add(Mathf.Repeat(F(-1), F(3)));
            r.Add(Mathf.PingPong(F(3), F(2)));
            r.Add(Mathf.PingPong(F(5), F(2)));
            r.Add(Mathf.DeltaAngle(F(350), F(10)));
            r.Add(Mathf.DeltaAngle(F(10), F(350)));
            r.Add(Mathf.DeltaAngle(F(0), F(180)));
            r.Add(Mathf.DeltaAngle(F(0), F(-180)));
            r.Add(Mathf.LerpAngle(F(350), F(10), F(0.5f)));
            r.Add(Mathf.MoveTowards(F(0), F(10), F(3)));
            r.Add(Mathf.MoveTowards(F(0), F(10), F(20)));
            r.Add(Mathf.MoveTowards(F(0), F(10), F(-3)));
            r.Add(Mathf.MoveTowardsAngle(F(350), F(10), F(5)));
            r.Add(Mathf.InverseLerp(F(5), F(5), F(7)));
            r.Add(Mathf.InverseLerp(F(0), F(10), F(15)));
            r.Add(Mathf.InverseLerp(F(10), F(0), F(2.5f)));
            // Tolerant comparison.
            r.Add(Flag(Mathf.Approximately(F(1), F(1.0000009f))));
            r.Add(Flag(Mathf.Approximately(F(0), F(1e-38f))));
            r.Add(Flag(Mathf.Approximately(F(0), F(1e-37f))));
            r.Add(Flag(Mathf.Approximately(nan, nan)));
            // Double-precision evaluation rounded once: single-precision steps would give
            // 0.13, 0.19 and 0.1864.
            r.Add(Mathf.Lerp(F(0.1f), F(0.2f), F(0.3f)));
            r.Add(Mathf.Lerp(F(0.1f), F(0.4f), F(0.3f)));
            r.Add(Mathf.SmoothStep(F(0.1f), F(0.5f), F(0.3f)));
            // Powers of two.
            r.Add(Mathf.NextPowerOfTwo(I(0)));
            r.Add(Mathf.NextPowerOfTwo(I(1)));
            r.Add(Mathf.NextPowerOfTwo(I(1024)));
            r.Add(Mathf.NextPowerOfTwo(I(1025)));
            r.Add(Mathf.NextPowerOfTwo(I(-5)));
            r.Add(Mathf.ClosestPowerOfTwo(I(3)));
            r.Add(Mathf.ClosestPowerOfTwo(I(5)));
            r.Add(Mathf.ClosestPowerOfTwo(I(6)));
            r.Add(Mathf.ClosestPowerOfTwo(I(0)));
            r.Add(Mathf.ClosestPowerOfTwo(I(-5)));
            r.Add(Flag(Mathf.IsPowerOfTwo(I(0))));
            r.Add(Flag(Mathf.IsPowerOfTwo(I(96))));
            r.Add(Flag(Mathf.IsPowerOfTwo(I(int.MinValue))));
            // Colour space and noise.
            r.Add(Mathf.GammaToLinearSpace(F(2)));
            r.Add(Mathf.GammaToLinearSpace(F(0.04f)));
            r.Add(Mathf.LinearToGammaSpace(F(-1)));
            r.Add(Mathf.LinearToGammaSpace(F(2)));
            r.Add(Mathf.PerlinNoise(F(3), F(7)));
            r.Add(Mathf.PerlinNoise(F(-3), F(-7)));
            // Smoothing: an ordinary step, a step that would pass the target, dt 0 after a
            // step (velocity kept, value unchanged).
            r.AddRange(Damp(0, 10, 0, 1, 0.1f));
            r.AddRange(Damp(9.99f, 10, 100, 1, 0.5f));
            r.AddRange(Damp(3, 10, 4, 1, 0));
            r.Add(Mathf.SmoothDampAngle(F(350), F(10), ref nan, F(1), Mathf.Infinity, F(-1)));
            return r.ToArray();
        }
    }
}
