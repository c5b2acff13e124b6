using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Welds the body to its connected body (or the world) where it is.
    public sealed class FixedJoint : Joint
    {
    }
}
