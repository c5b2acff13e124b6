namespace VexelEngine
{
    // A body the 2D physics module simulates; the module gives its native side.
    public sealed class Rigidbody2D : Component
    {
    }
}
