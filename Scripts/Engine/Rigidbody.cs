namespace VexelEngine
{
    // A body the 3D physics module simulates; the module gives its native side.
    public sealed class Rigidbody : Component
    {
    }
}
