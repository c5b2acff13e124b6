// The axis and sense a bar grows in. Stored as a 32-bit integer.
public enum UIFillDirection
{
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
}
