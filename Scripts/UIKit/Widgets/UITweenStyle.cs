// What a tween does when its factor leaves 0..1.
public enum UITweenStyle
{
    // Finishes at the end it runs towards.
    PlayOnce = 0,
    // Starts over from 0 after passing 1.
    Repeat = 1,
    // Turns round at either end.
    BackAndForth = 2,
}
