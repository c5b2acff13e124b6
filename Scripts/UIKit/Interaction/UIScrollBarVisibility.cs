// When a scroll area shows its bars.
public enum UIScrollBarVisibility
{
    BarsAlways = 0,
    BarsIfScrollable = 1,
    BarsWhileMoving = 2,
}
