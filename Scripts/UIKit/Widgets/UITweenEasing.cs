// The formula that shapes a tween's factor before its curve; any other value is straight.
public enum UITweenEasing
{
    Straight = 0,
    SlowStart = 1,
    SlowEnd = 2,
    SlowStartAndEnd = 3,
    BounceAtEnd = 4,
    BounceAtStart = 5,
}
