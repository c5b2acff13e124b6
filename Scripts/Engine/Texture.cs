using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    public class Texture : Object
    {
        // Pixels of the texture's top level. Only a render texture's size may be set (before it
        // is created); its class overrides these.
        public virtual int width
        {
            get { return Internal_GetWidth(this); }
            set { throw new NotImplementedException("The size of this texture can not be set."); }
        }

        public virtual int height
        {
            get { return Internal_GetHeight(this); }
            set { throw new NotImplementedException("The size of this texture can not be set."); }
        }

        // How the texture is sampled between texels; set on any texture, applied at once.
        public extern FilterMode filterMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetWidth(Texture mono);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Internal_GetHeight(Texture mono);
    }
}
