// Which way an animation runner plays; compared directly with UIDisableRule values.
// Stored as a 32-bit integer.
public enum UIPlayDirection
{
    PlayBackward = -1,
    PlayOpposite = 0,
    PlayForward = 1,
}
