namespace VexelEngine
{
    public class Behaviour : Component
    {
    }
}
