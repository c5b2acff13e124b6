// The modifier a key reaction needs held together with its key.
public enum UIKeyModifier
{
    NoModifier = 0,
    ShiftKey = 1,
    ControlKey = 2,
    AltKey = 3,
}
