using System;

namespace Rig
{
    // The runtime's number rules. Every value is a 32-bit float or int; a formula is evaluated
    // in double from the stored values (the runtime runs with float expressions widened) and
    // rounded to float where its result is stored: a field, an element, a local (so a named
    // intermediate too), a float argument or a returned float. Angles are degrees,
    // counter-clockwise.
    public static class RigMath
    {
        // Degrees to radians: angle * Pi / 180, with pi rounded to single precision. Written
        // as that product and quotient (never a folded constant) so it is evaluated in double.
        public const float Pi = 3.1415927f;
        // Radians to degrees: the single-precision quotient 180 / 3.14159274.
        public const float RadiansToDegrees = 57.2957764f;

        // Sine and cosine in double, within an ulp or so of the exact values, so that their
        // float roundings are those of the exact values. The runtime's own Math.Sin and
        // Math.Cos compile to the x87 instructions, several times slower; this is the usual
        // reduction by multiples of pi/2 (pi/2 in three parts, exact for the multiples met
        // here) and odd and even polynomials on [-pi/4, pi/4]. Beyond the range the reduction
        // keeps exact, and for NaN and infinities, Math's answers stand.
        public static void SinCos(double radians, out double sin, out double cos)
        {
            if (!(Math.Abs(radians) < kReductionLimit))
            {
                sin = Math.Sin(radians);
                cos = Math.Cos(radians);
                return;
            }
            double quadrant = (double)(long)(radians * kTwoOverPi + (radians >= 0 ? 0.5 : -0.5));
            double reduced = radians - quadrant * kHalfPi1;
            double head = reduced - quadrant * kHalfPi2;
            double tail = (reduced - head) - quadrant * kHalfPi2;
            double x = head - (quadrant * kHalfPi3 - tail);
            double z = x * x;
            double s = x + x * z * (kSin1 + z * (kSin2 + z * (kSin3 + z * (kSin4 + z * (kSin5 + z * kSin6)))));
            double c = 1 - (0.5 * z - z * z * (kCos1 + z * (kCos2 + z * (kCos3 + z * (kCos4 + z * (kCos5 + z * kCos6))))));
            switch ((int)((long)quadrant & 3))
            {
            case 0:
                sin = s;
                cos = c;
                break;
            case 1:
                sin = c;
                cos = -s;
                break;
            case 2:
                sin = -s;
                cos = -c;
                break;
            default:
                sin = -c;
                cos = s;
                break;
            }
        }

        // |radians| below 2^20 pi/2: the quadrant times each part of pi/2 is exact.
        const double kReductionLimit = 1647099.3291652855;
        const double kTwoOverPi = 0.63661977236758134308;
        // pi/2 = kHalfPi1 + kHalfPi2 + kHalfPi3, the first two with 33 significant bits.
        const double kHalfPi1 = 1.57079632673412561417e+00;
        const double kHalfPi2 = 6.07710050630396597660e-11;
        const double kHalfPi3 = 2.02226624879595063154e-21;
        // sin x = x + x^3 (kSin1 + x^2 kSin2 + ...), cos x = 1 - x^2/2 + x^4 (kCos1 + ...),
        // minimax on [-pi/4, pi/4].
        const double kSin1 = -1.66666666666666324348e-01;
        const double kSin2 = 8.33333333332248946124e-03;
        const double kSin3 = -1.98412698298579493134e-04;
        const double kSin4 = 2.75573137070700676789e-06;
        const double kSin5 = -2.50507602534068634195e-08;
        const double kSin6 = 1.58969099521155010221e-10;
        const double kCos1 = 4.16666666666666019037e-02;
        const double kCos2 = -1.38888888888741095749e-03;
        const double kCos3 = 2.48015872894767294178e-05;
        const double kCos4 = -2.75573143513906633035e-07;
        const double kCos5 = 2.08757232129817482790e-09;
        const double kCos6 = -1.13596475577881948265e-11;

        // Every float-to-int truncation of the runtime: toward zero, saturating at the int
        // range, NaN to 0, as the device's conversion gives. A plain cast gives int.MinValue
        // for all three kinds of out-of-range input on this platform.
        public static int Trunc32(float value)
        {
            if (value >= 2147483648f)
                return int.MaxValue;
            if (value > -2147483648f)
                return (int)value;
            return value <= -2147483648f ? int.MinValue : 0;
        }
    }
}
