namespace VexelEngine
{
    public class Transform : Component
    {
    }
}
