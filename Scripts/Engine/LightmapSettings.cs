using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // How the scene's lightmaps were baked.
    public enum LightmapsMode
    {
        Single = 0,
        Dual = 1,
        Directional = 2,
        RNM = 3,
    }

    // The lightmaps of the loaded scenes, how they were baked and the scene's light probes.
    public sealed class LightmapSettings : Object
    {
        public LightmapSettings() { }

        public static extern LightmapData[] lightmaps
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern LightmapsMode lightmapsMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Setting it changes nothing: the colour space is the bake's.
        public static extern ColorSpace bakedColorSpace
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern LightProbes lightProbes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
