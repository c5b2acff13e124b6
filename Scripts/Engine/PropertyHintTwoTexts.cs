namespace VexelEngine
{
    public sealed class PropertyHintTwoTexts : PropertyHintAttribute
    {
        public readonly string first;
        public readonly string second;
        public PropertyHintTwoTexts(string first, string second)
        {
            this.first = first;
            this.second = second;
        }
    }
}
