// The axes a scroll area may move along; ScrollCustom scales drag offsets per axis.
public enum UIScrollMovement
{
    ScrollHorizontal = 0,
    ScrollVertical = 1,
    ScrollBoth = 2,
    ScrollCustom = 3,
}
