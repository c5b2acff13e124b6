namespace VexelEngine
{
    public sealed class PropertyHintInt : PropertyHintAttribute
    {
        public readonly int value;
        public PropertyHintInt() { value = 3; }

        public PropertyHintInt(int value) { this.value = value; }
    }
}
