namespace VexelEngine
{
    // One size rule of an automatically laid-out control.
    public sealed class GUILayoutOption
    {
    }
}
