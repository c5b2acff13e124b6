namespace VexelEngine
{
    public sealed class PropertyHintFloat : PropertyHintAttribute
    {
        public readonly float value;
        public PropertyHintFloat(float value) { this.value = value; }
    }
}
