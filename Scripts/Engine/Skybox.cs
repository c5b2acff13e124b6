using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Draws its material as the sky of the camera on its game object.
    public sealed class Skybox : Behaviour
    {
        public Skybox()
        {
        }

        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
