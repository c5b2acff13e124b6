using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Single-precision scalar functions. The runtime evaluates float expressions in double
    // precision and rounds once where a result is stored, returned or passed on; the
    // elementary functions widen to the class library's double functions and narrow the result.
    // Comparisons are written out (never Math.Min or Math.Max) because their NaN behaviour is
    // part of each member.
    public struct Mathf
    {
        public const float PI = 3.14159274f;
        public const float Infinity = float.PositiveInfinity;
        public const float NegativeInfinity = float.NegativeInfinity;
        public const float Deg2Rad = 0.0174532924f;
        public const float Rad2Deg = 57.29578f;
        // 2^-126, the smallest normal float.
        public const float Epsilon = 1.17549435e-38f;

        public static float Sin(float f) { return (float)Math.Sin(f); }
        public static float Cos(float f) { return (float)Math.Cos(f); }
        public static float Tan(float f) { return (float)Math.Tan(f); }
        public static float Asin(float f) { return (float)Math.Asin(f); }
        public static float Acos(float f) { return (float)Math.Acos(f); }
        public static float Atan(float f) { return (float)Math.Atan(f); }
        public static float Atan2(float y, float x) { return (float)Math.Atan2(y, x); }
        public static float Sqrt(float f) { return (float)Math.Sqrt(f); }

        // -0 stays -0 and NaN stays NaN.
        public static float Abs(float f) { return f < 0 ? -f : f; }

        public static int Abs(int value)
        {
            if (value == int.MinValue)
                throw new OverflowException("Negating the minimum value of a twos complement number is invalid.");
            return value < 0 ? -value : value;
        }

        // A NaN in either argument gives b.
        public static float Min(float a, float b) { return a < b ? a : b; }
        public static float Min(params float[] values)
        {
            int length = values.Length;
            if (length == 0)
                return 0;
            float result = values[0];
            for (int i = 1; i < length; ++i)
            {
                if (values[i] < result)
                    result = values[i];
            }
            return result;
        }
        public static int Min(int a, int b) { return a < b ? a : b; }
        public static int Min(params int[] values)
        {
            int length = values.Length;
            if (length == 0)
                return 0;
            int result = values[0];
            for (int i = 1; i < length; ++i)
            {
                if (values[i] < result)
                    result = values[i];
            }
            return result;
        }

        public static float Max(float a, float b) { return a > b ? a : b; }
        public static float Max(params float[] values)
        {
            int length = values.Length;
            if (length == 0)
                return 0;
            float result = values[0];
            for (int i = 1; i < length; ++i)
            {
                if (values[i] > result)
                    result = values[i];
            }
            return result;
        }
        public static int Max(int a, int b) { return a > b ? a : b; }
        public static int Max(params int[] values)
        {
            int length = values.Length;
            if (length == 0)
                return 0;
            int result = values[0];
            for (int i = 1; i < length; ++i)
            {
                if (values[i] > result)
                    result = values[i];
            }
            return result;
        }

        public static float Pow(float f, float p) { return (float)Math.Pow(f, p); }
        public static float Exp(float power) { return (float)Math.Exp(power); }
        public static float Log(float f, float p) { return (float)Math.Log(f, p); }
        public static float Log(float f) { return (float)Math.Log(f); }
        public static float Log10(float f) { return (float)Math.Log10(f); }
        public static float Ceil(float f) { return (float)Math.Ceiling(f); }
        public static float Floor(float f) { return (float)Math.Floor(f); }
        // Exact halves go to the even neighbour.
        public static float Round(float f) { return (float)Math.Round(f); }

        public static int CeilToInt(float f) { return ToIntSaturated(Math.Ceiling(f)); }
        public static int FloorToInt(float f) { return ToIntSaturated(Math.Floor(f)); }
        public static int RoundToInt(float f) { return ToIntSaturated(Math.Round(f)); }

        // Out-of-range values saturate and NaN gives 0; the runtime's own conversion gives
        // int.MinValue for all of them.
        static int ToIntSaturated(double value)
        {
            if (double.IsNaN(value))
                return 0;
            if (value >= 2147483647.0)
                return int.MaxValue;
            if (value <= -2147483648.0)
                return int.MinValue;
            return (int)value;
        }

        // -0 gives 1, NaN gives -1.
        public static float Sign(float f) { return f >= 0 ? 1 : -1; }

        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                value = min;
            else if (max < value)
                value = max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                value = min;
            else if (value > max)
                value = max;
            return value;
        }

        public static float Clamp01(float value)
        {
            if (value < 0)
                return 0;
            if (1 < value)
                return 1;
            return value;
        }

        public static float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }

        // The result is not wrapped: LerpAngle(350, 10, 0.5) is 360.
        public static float LerpAngle(float a, float b, float t)
        {
            float delta = Repeat(b - a, 360);
            if (delta > 180)
                delta -= 360;
            return a + delta * Clamp01(t);
        }

        // A negative maxDelta moves away from the target.
        public static float MoveTowards(float current, float target, float maxDelta)
        {
            if (Abs(target - current) <= maxDelta)
                return target;
            return current + Sign(target - current) * maxDelta;
        }

        public static float MoveTowardsAngle(float current, float target, float maxDelta)
        {
            target = current + DeltaAngle(current, target);
            return MoveTowards(current, target, maxDelta);
        }

        public static float SmoothStep(float from, float to, float t)
        {
            t = Clamp01(t);
            t = -2 * t * t * t + 3 * t * t;
            return to * t + from * (1 - t);
        }

        public static float Gamma(float value, float absmax, float gamma)
        {
            bool negative = value < 0;
            float absolute = Abs(value);
            if (absolute > absmax)
                return negative ? -absolute : absolute;
            float result = Pow(absolute / absmax, gamma) * absmax;
            return negative ? -result : result;
        }

        // A relative tolerance of 0.000001 with the absolute floor 8 * Epsilon; false for NaN.
        public static bool Approximately(float a, float b)
        {
            return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8);
        }

        // A critically damped spring, approximated by a rational function of omega * deltaTime.
        // A deltaTime of 0 or less returns the current value and keeps the velocity: the
        // formula would divide 0 by 0 in the overshoot guard and leave a NaN velocity behind.
        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime,
                                       float maxSpeed, float deltaTime)
        {
            if (!(deltaTime > 0))
                return current;
            smoothTime = Max(0.0001f, smoothTime);
            float omega = 2 / smoothTime;
            float x = omega * deltaTime;
            float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
            float change = current - target;
            float requestedTarget = target;
            float maxChange = maxSpeed * smoothTime;
            change = Clamp(change, -maxChange, maxChange);
            target = current - change;
            float temp = (currentVelocity + omega * change) * deltaTime;
            currentVelocity = (currentVelocity - omega * temp) * decay;
            float output = target + (change + temp) * decay;
            if (requestedTarget - current > 0 == output > requestedTarget)
            {
                output = requestedTarget;
                currentVelocity = (output - requestedTarget) / deltaTime;
            }
            return output;
        }

        // The short forms step by the frame's delta time; without maxSpeed the speed is unlimited.
        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime,
                                       float maxSpeed)
        {
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, Infinity, Time.deltaTime);
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime,
                                            float maxSpeed)
        {
            return SmoothDampAngle(current, target, ref currentVelocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return SmoothDampAngle(current, target, ref currentVelocity, smoothTime, Infinity, Time.deltaTime);
        }

        public static float SmoothDampAngle(float current, float target, ref float currentVelocity, float smoothTime,
                                            float maxSpeed, float deltaTime)
        {
            target = current + DeltaAngle(current, target);
            return SmoothDamp(current, target, ref currentVelocity, smoothTime, maxSpeed, deltaTime);
        }

        // A zero length gives NaN.
        public static float Repeat(float t, float length) { return t - Floor(t / length) * length; }

        public static float PingPong(float t, float length)
        {
            t = Repeat(t, length * 2);
            return length - Abs(t - length);
        }

        // Equal bounds (or a NaN bound) give 0.
        public static float InverseLerp(float from, float to, float value)
        {
            if (from < to)
            {
                if (value < from)
                    return 0;
                if (value > to)
                    return 1;
                return (value - from) / (to - from);
            }
            if (from > to)
            {
                if (value < to)
                    return 1;
                if (value > from)
                    return 0;
                return 1 - (value - to) / (from - to);
            }
            return 0;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern static int ClosestPowerOfTwo(int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern static float GammaToLinearSpace(float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern static float LinearToGammaSpace(float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern static bool IsPowerOfTwo(int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern static int NextPowerOfTwo(int value);

        // In (-180, 180]: exactly 180 stays 180.
        public static float DeltaAngle(float current, float target)
        {
            float delta = Repeat(target - current, 360);
            if (delta > 180)
                delta -= 360;
            return delta;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern static float PerlinNoise(float x, float y);
        // Infinite lines through p1, p2 and p3, p4; parallel lines (a zero denominator) give
        // false and leave result unchanged.
        public static bool LineIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, ref Vector2 result)
        {
            float t;
            float u;
            Vector2 point;
            if (!Crossing(p1, p2, p3, p4, out t, out u, out point))
                return false;
            result = point;
            return true;
        }

        // As LineIntersection, for the segments p1 to p2 and p3 to p4 only.
        public static bool LineSegmentIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, ref Vector2 result)
        {
            float t;
            float u;
            Vector2 point;
            if (!Crossing(p1, p2, p3, p4, out t, out u, out point) || t < 0 || t > 1 || u < 0 || u > 1)
                return false;
            result = point;
            return true;
        }

        // The crossing point = p1 + t (p2 - p1) = p3 + u (p4 - p3); false for parallel lines.
        static bool Crossing(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, out float t, out float u, out Vector2 point)
        {
            Vector2 b = p2 - p1;
            Vector2 d = p4 - p3;
            Vector2 c = p3 - p1;
            float denominator = b.x * d.y - b.y * d.x;
            t = 0;
            u = 0;
            point = new Vector2();
            if (denominator == 0)
                return false;
            t = (c.x * d.y - c.y * d.x) / denominator;
            u = (c.x * b.y - c.y * b.x) / denominator;
            point = new Vector2(p1.x + t * b.x, p1.y + t * b.y);
            return true;
        }
    }
}
