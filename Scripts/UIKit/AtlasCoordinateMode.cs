// The units of an atlas's older sprite rectangles.
public enum AtlasCoordinateMode
{
    Pixels = 0,
    TextureCoordinates = 1,
}
