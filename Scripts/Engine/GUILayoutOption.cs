namespace VexelEngine
{
    // One size rule of an automatically laid-out control or group: a kind and its value (a
    // float for the sizes, an int for the stretch values and the spacing).
    public sealed class GUILayoutOption
    {
        internal readonly GUILayoutOptionKind kind;
        internal readonly object value;

        internal GUILayoutOption(GUILayoutOptionKind kind, object value)
        {
            this.kind = kind;
            this.value = value;
        }
    }
}
