using VexelEngine;

// Marks a 3D surface that sample drag items leave copies on.
public class SampleDropSurface : MonoBehaviour
{
    // The copy's up axis follows the surface normal at the hit point.
    public bool alignToSurface;
}
