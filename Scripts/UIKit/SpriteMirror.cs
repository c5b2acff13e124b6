// The texture of a sprite mirrored left-right, top-bottom or both. Stored as a 32-bit integer.
public enum SpriteMirror
{
    NoMirror = 0,
    MirrorX = 1,
    MirrorY = 2,
    MirrorXY = 3,
}
