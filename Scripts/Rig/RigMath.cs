namespace Rig
{
    // The runtime's number rules. Every value is a 32-bit float or int; a formula is evaluated
    // in double from the stored values (the runtime runs with float expressions widened) and
    // rounded to float where its result is stored, a named intermediate included. Angles are
    // degrees, counter-clockwise.
    public static class RigMath
    {
        // Degrees to radians: angle * Pi / 180, with pi rounded to single precision. Written
        // as that product and quotient (never a folded constant) so it is evaluated in double.
        public const float Pi = 3.1415927f;
        // Radians to degrees: the single-precision quotient 180 / 3.14159274.
        public const float RadiansToDegrees = 57.2957764f;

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
