namespace VexelEngine
{
    public sealed class PropertyHintLabel : PropertyHintAttribute
    {
        public readonly string label;
        public PropertyHintLabel(string label) { this.label = label; }
    }
}
