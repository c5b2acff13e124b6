using System.Runtime.InteropServices;

namespace VexelEngine
{
    // One byte per channel. Float channels convert by truncation after clamping to [0, 1],
    // so 0.999 gives 254 and a NaN gives 0; bytes convert back exactly.
    [StructLayout(LayoutKind.Sequential)]
    public struct Color32
    {
        public byte r, g, b, a;

        public Color32(byte r, byte g, byte b, byte a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        // t is clamped, so the truncated channel stays between the two bytes.
        public static Color32 Lerp(Color32 a, Color32 b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Color32(LerpChannel(a.r, b.r, t), LerpChannel(a.g, b.g, t), LerpChannel(a.b, b.b, t),
                               LerpChannel(a.a, b.a, t));
        }

        static byte LerpChannel(byte from, byte to, float t) { return (byte)(uint)(from + (double)(to - from) * t); }

        public static implicit operator Color32(Color c)
        {
            return new Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        }

        // Clamp01 lets a NaN through; the explicit test keeps it from the undefined conversion.
        static byte ToByte(float channel)
        {
            float clamped = Mathf.Clamp01(channel);
            if (float.IsNaN(clamped))
                return 0;
            return (byte)(clamped * 255);
        }

        public static implicit operator Color(Color32 c)
        {
            return new Color(c.r / 255f, c.g / 255f, c.b / 255f, c.a / 255f);
        }

        public override string ToString() { return VexelString.Format("RGBA({0}, {1}, {2}, {3})", r, g, b, a); }

        public string ToString(string format)
        {
            return VexelString.Format("RGBA({0}, {1}, {2}, {3})", r.ToString(format), g.ToString(format),
                                      b.ToString(format), a.ToString(format));
        }
    }
}
