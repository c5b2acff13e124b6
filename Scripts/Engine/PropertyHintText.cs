namespace VexelEngine
{
    public sealed class PropertyHintText : PropertyHintAttribute
    {
        public readonly string text;
        public PropertyHintText(string text) { this.text = text; }
    }
}
