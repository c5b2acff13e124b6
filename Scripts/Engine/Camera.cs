namespace VexelEngine
{
    public sealed class Camera : Behaviour { }
}
