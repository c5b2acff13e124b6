// What an animation runner does with an inactive object it is asked to play.
// Stored as a 32-bit integer.
public enum UIEnableRule
{
    LeaveInactive = 0,
    ActivateFirst = 1,
    PlayEvenIfInactive = 2,
}
