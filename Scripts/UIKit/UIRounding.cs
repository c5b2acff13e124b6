using VexelEngine;

// The kit's three ways of making whole pixels; each caller says which one it needs.
public static class UIRounding
{
    // The nearest integer, an exact half to the even neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2,
    // -1.5 to -2 (the engine's rounding). Sizes and texture rectangles use it.
    public static int HalfToEven(float value)
    {
        return Mathf.RoundToInt(value);
    }

    // floor(value + 0.5): an exact half goes up (2.5 to 3, -2.5 to -2). Pixel offsets of
    // edges and anchors use it.
    public static int HalfUp(float value)
    {
        return Mathf.FloorToInt(value + 0.5f);
    }

    // The signed amount without its lowest bit (5 to 4, -5 to -6), so that it splits evenly
    // over two edges.
    public static int DropLowestBit(int value)
    {
        return value & ~1;
    }
}
