namespace VexelEngine
{
    // How far the device supports textures whose sizes are not powers of two.
    public enum NPOTSupport
    {
        None = 0,
        // Without mip maps and repeat wrapping.
        Restricted = 1,
        Full = 2,
    }
}
