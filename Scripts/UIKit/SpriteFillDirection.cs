// The shape a filled sprite grows in: a bar along x or y, or a sweep over a quarter, half or full turn. Stored as a 32-bit integer.
public enum SpriteFillDirection
{
    HorizontalBar = 0,
    VerticalBar = 1,
    QuarterSweep = 2,
    HalfSweep = 3,
    FullSweep = 4,
}
