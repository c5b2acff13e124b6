namespace VexelEngine
{
    // Whether a control takes keyboard focus: 0 and 1 do (Tab reaches them), 2 never.
    public enum FocusType
    {
        Native = 0,
        Keyboard = 1,
        Passive = 2,
    }
}
