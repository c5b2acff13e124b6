namespace VexelEngine
{
    public class Component : Object
    {
    }
}
