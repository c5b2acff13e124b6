// Whether an animation runner deactivates its object when a play in a direction ends.
// Stored as a 32-bit integer.
public enum UIDisableRule
{
    DeactivateAfterBackward = -1,
    KeepActive = 0,
    DeactivateAfterForward = 1,
}
