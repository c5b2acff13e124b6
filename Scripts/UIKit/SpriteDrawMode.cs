// Which geometry a sprite builds from its rectangle. Stored as a 32-bit integer.
public enum SpriteDrawMode
{
    Stretched = 0,
    NineSlice = 1,
    Tiled = 2,
    Filled = 3,
    PerSide = 4,
}
