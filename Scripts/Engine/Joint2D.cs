using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Where a joint stands against its limits.
    public enum JointLimitState2D { Inactive = 0, LowerLimit = 1, UpperLimit = 2, EqualLimits = 3 }

    // The base of the 2D joints: links the body on its own game object to the connected body, or
    // to the ground without one.
    public class Joint2D : Behaviour
    {
        // The other body; null (or a destroyed body) joins the ground.
        public extern Rigidbody2D connectedBody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Whether the two linked bodies still collide with each other.
        public extern bool collideConnected
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
