namespace VexelEngine
{
    public sealed class PropertyHintFloatPair : PropertyHintAttribute
    {
        public readonly float first;
        public readonly float second;
        public PropertyHintFloatPair(float first, float second)
        {
            this.first = first;
            this.second = second;
        }
    }
}
