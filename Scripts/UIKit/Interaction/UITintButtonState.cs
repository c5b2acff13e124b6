// The four looks of a tint button. Stored as a 32-bit integer.
public enum UITintButtonState
{
    Normal = 0,
    Hover = 1,
    Pressed = 2,
    Disabled = 3,
}
