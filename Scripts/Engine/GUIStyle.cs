namespace VexelEngine
{
    public sealed class GUIStyle { }
}
