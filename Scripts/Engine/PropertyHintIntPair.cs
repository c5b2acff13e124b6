namespace VexelEngine
{
    public sealed class PropertyHintIntPair : PropertyHintAttribute
    {
        public readonly int first;
        public readonly int second;
        public PropertyHintIntPair()
        {
            first = 3;
            second = 3;
        }

        public PropertyHintIntPair(int first, int second)
        {
            this.first = first;
            this.second = second;
        }
    }
}
