namespace VexelEngine
{
    // How a sprite's mesh covers its rectangle.
    public enum SpriteMeshType
    {
        FullRect = 0,
        Tight = 1,
    }

    // How a packed sprite was placed in its atlas.
    public enum SpritePackingMode
    {
        Tight = 0,
        Rectangle = 1,
    }

    // The rotation a packed sprite was given in its atlas.
    public enum SpritePackingRotation
    {
        None = 0,
        Any = 15,
    }
}
