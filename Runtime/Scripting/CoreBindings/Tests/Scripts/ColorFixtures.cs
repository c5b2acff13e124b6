using System;
using System.Runtime.CompilerServices;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace CoreBindingTests
{
    // Color's and Color32's cases in the order of the native test's tables; a colour adds its
    // four channels. Arguments pass through an opaque identity so that the JIT cannot fold
    // them.
    public static class ColorCases
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static Color C(float r, float g, float b, float a) { return new Color(r, g, b, a); }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static Color32 B(byte r, byte g, byte b, byte a) { return new Color32(r, g, b, a); }

        static bool IndexRaises(int index)
        {
            return Raises<IndexOutOfRangeException>(() =>
            {
                Color c = C(1, 2, 3, 4);
                c[index] = 0;
            });
        }

        public static double[] Colors()
        {
            Begin();
            Add(new Color(0.2f, 0.4f, 0.6f).a);
            Color indexed = C(0, 0, 0, 0);
            indexed[3] = 0.5f;
            indexed[0] = indexed[3] * 2;
            Add(indexed);
            Add(IndexRaises(4));
            Add(IndexRaises(-1));
            Add(Color.white.grayscale);
            Add(Color.yellow.grayscale);
            Add(C(1, 0, 0, 1) == C(1, 0.000004f, 0, 1));
            Add(C(1, 0, 0, 1) == C(1, 0, 0, 0.99f));
            Add(C(float.NaN, 0, 0, 1) != C(float.NaN, 0, 0, 1));
            Add(C(float.NaN, 0, 0, 1).Equals(C(float.NaN, 0, 0, 1)));
            Add(C(1, 2, 3, 4).Equals(new Vector4(1, 2, 3, 4)));
            Add(C(1, 2, 3, -2).GetHashCode());
            Add(Color.red + Color.green);
            Add(C(1, 1, 1, 1) - C(0.5f, 0.25f, 0, 1));
            Add(C(1, 2, 3, 4) * C(2, 2, 2, 0.5f));
            Add(C(1, 2, 3, 4) / 2);
            Add(Color.Lerp(Color.black, Color.white, 2).Equals(Color.white));
            Add(Color.Lerp(Color.clear, Color.white, 0.5f));
            Add(C(0.1f, 0.2f, 0.3f, 0.5f).MultiplyRGB(2));
            Add(C(0.1f, 0.2f, 0.3f, 0.5f).MultiplyAlpha(0.5f));
            Add(C(1, 2, 3, 0.5f).MultiplyRGB(C(2, 0.5f, 0, 8)));
            Color dim = C(0.5f, 0.04f, 1, 0.25f);
            Color linear = dim.linear;
            Add(linear.r == Mathf.GammaToLinearSpace(0.5f) && linear.g == Mathf.GammaToLinearSpace(0.04f));
            Add(linear.a);
            Add(linear.gamma == dim);
            Vector4 asVector = C(1, 2, 3, 4);
            Add(asVector.w);
            Add(Color.yellow);
            return End();
        }

        public static double[] Color32s()
        {
            Begin();
            Color32 fromColor = C(1, 0.5f, -1, 2);
            Add(fromColor);
            fromColor = C(0.999f, float.NaN, 1, 0);
            Add(fromColor);
            Add(Color32.Lerp(B(0, 0, 0, 0), B(255, 255, 255, 255), 0.5f));
            Add(Color32.Lerp(B(0, 0, 0, 0), B(255, 255, 255, 255), 3));
            Add(Color32.Lerp(B(200, 10, 0, 0), B(100, 20, 0, 0), 0.5f));
            Color fromBytes = B(255, 0, 51, 128);
            Add(fromBytes);
            Color32 roundTrip = (Color)B(1, 2, 254, 255);
            Add(roundTrip);
            return End();
        }
    }
}
