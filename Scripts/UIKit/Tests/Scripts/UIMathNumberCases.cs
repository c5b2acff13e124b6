using System;
using System.Runtime.CompilerServices;
using System.Threading;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // UIMath's springs, wrapping, hexadecimal and colour texts and dpi scaling, in the order
    // of the driver's table. Arguments pass through an opaque identity so that the JIT folds
    // nothing.
    public static class UIMathNumberCases
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        static float F(float value) { return value; }

        // Whether the call ends within a second, run on a thread of its own.
        static bool EndsInASecond(Action action)
        {
            Thread thread = new Thread(() => action());
            thread.IsBackground = true;
            thread.Start();
            return thread.Join(1000);
        }

        static void Springs()
        {
            Add(UIMath.SpringLerpFactor(F(10), F(0.0004f)));
            Add(UIMath.SpringLerpFactor(F(10), F(0.0015f)));
            Add(UIMath.SpringLerpFactor(F(10), F(5)) == UIMath.SpringLerpFactor(F(10), F(1)));
            Add(UIMath.SpringLerpFactor(F(10), F(-1)));
            Add(UIMath.SpringLerpFactor(F(10), F(float.NaN)));
            Add(UIMath.SpringLerpFactor(F(10), F(float.PositiveInfinity)));
            Add(UIMath.SpringLerpFloat(F(0), F(100), F(2000), F(0.016f)));
            Add(UIMath.SpringLerpFloat(F(0), F(100), F(-5), F(0.016f)));

            Vector3 velocity = new Vector3(F(10), 0, 0);
            Vector3 travelled = UIMath.SpringDampen3(ref velocity, F(10), F(0.1f));
            Add(Math.Round(travelled.x, 2));
            Add(Math.Round(velocity.x, 3));
            velocity = new Vector3(F(10), 0, 0);
            travelled = UIMath.SpringDampen3(ref velocity, F(0), F(0.1f));
            Add(travelled.x);
            Add(velocity.x);
            velocity = new Vector3(F(10), 0, 0);
            travelled = UIMath.SpringDampen3(ref velocity, F(1000), F(0.1f));
            Add(travelled.x);
            Add(velocity.x);
            velocity = new Vector3(F(10), 0, 0);
            travelled = UIMath.SpringDampen3(ref velocity, F(10), F(-1));
            Add(travelled.x);
            Add(velocity.x);
            Vector2 velocity2 = new Vector2(0, F(5));
            Vector2 travelled2 = UIMath.SpringDampen2(ref velocity2, F(10), F(0.1f));
            Add(Math.Round(travelled2.y, 2));
            Add(Math.Round(velocity2.y, 2));
            Add(travelled2.x);
        }

        static void Angles()
        {
            Add(UIMath.WrapDegrees(F(540)));
            Add(UIMath.WrapDegrees(F(-540)));
            Add(UIMath.WrapDegrees(F(181)));
            Add(UIMath.WrapDegrees(F(-180)));
            Add(UIMath.WrapDegrees(F(180)));
            Add(UIMath.WrapDegrees(F(float.NaN)));
            Add(UIMath.WrapDegrees(F(float.NegativeInfinity)));
            float wrapped = 0;
            Add(EndsInASecond(() => wrapped = UIMath.WrapDegrees(F(1e9f))));
            Add(wrapped);
            Add(EndsInASecond(() => wrapped = UIMath.WrapDegrees(F(-3.4e38f))));
            Add(wrapped >= -180 && wrapped <= 180);
            Add(UIMath.StepAngleTowards(F(170), F(-170), F(5)));
            Add(UIMath.StepAngleTowards(F(10), F(20), F(100)));
            Add(UIMath.LerpUnclamped(F(0), F(10), F(1.5f)));
        }

        static void Indexes()
        {
            Add(UIMath.WrapIndex(-1, 4));
            Add(UIMath.WrapIndex(9, 4));
            Add(UIMath.WrapIndex(3, 0));
            Add(UIMath.WrapIndex(int.MinValue, 3));
            Add(UIMath.ClampToCount(5, 3));
            Add(UIMath.ClampToCount(-2, 3));
            Add(UIMath.ClampToCount(0, 0));
            Add(UIMath.FractionalPart(F(2.25f)));
            Add(UIMath.FractionalPart(F(-0.25f)));
        }

        static void Texts()
        {
            Add(UIMath.HexDigitValue('g'));
            Add(UIMath.HexDigitValue(':'));
            Add(UIMath.HexDigitValue('b'));
            Add(UIMath.HexDigitValue('B'));
            Add(UIMath.HexDigitChar(12));
            Add(UIMath.HexDigitChar(16));
            Add(UIMath.HexDigitChar(3));
            Add(UIMath.ByteToHex(0x1ff) == "FF");
            Add(UIMath.Int24ToHex(255) == "0000FF");
            Add(UIMath.Int32ToHex(-2) == "FFFFFFFE");
            Add(UIMath.ToBinaryString(5, 4) == "0101");
            Add(UIMath.ToBinaryString(5, 8) == UIKitTexts.BinaryGroupSeparator + "00000101");
            Add(UIMath.ToBinaryString(-1, 32) == "11111111 11111111 11111111 11111111");
        }

        static void Colours()
        {
            Add(UIMath.ColorToInt(new Color(F(1), 1, 1, 1)));
            Add(UIMath.ColorToInt(new Color(0, F(2), 0, 0)));
            Add(UIMath.ColorToInt(new Color(F(0.5f), 0.5f, 0.5f, 1)));
            Add(UIMath.ColorFromInt(-1));
            Add(UIMath.ColorFromRgbaCode(0xFF0000FF));
        }

        static void Dpi()
        {
            Native.SetScreenDpi(326);
            Add(UIMath.AdjustForDpi(F(1536)));
            Native.SetScreenDpi(96);
            Add(UIMath.AdjustForDpi(F(451)));
            Native.SetScreenDpi(0);
            Add(UIMath.AdjustForDpi(F(1536)));
            Native.SetPlatform(11);
            Add(UIMath.AdjustForDpi(F(1536)));
            Native.SetPlatform(13);
            Add(UIMath.AdjustForDpi(F(1536)));
        }

        public static double[] Results()
        {
            Begin();
            Springs();
            Angles();
            Indexes();
            Texts();
            Colours();
            Dpi();
            return End();
        }
    }
}
