namespace VexelEngine
{
    // How a texture is sampled between its texels, by its stored code.
    public enum FilterMode
    {
        Point = 0,
        Bilinear = 1,
        Trilinear = 2,
    }
}
