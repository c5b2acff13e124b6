namespace VexelEngine
{
    public sealed class GameObject : Object
    {
    }
}
