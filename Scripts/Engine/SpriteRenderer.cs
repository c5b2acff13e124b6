using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Draws a sprite, tinted by a colour.
    public class SpriteRenderer : Renderer
    {
        public Sprite sprite
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get { return GetSprite_INTERNAL(); }
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            set { SetSprite_INTERNAL(value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Sprite GetSprite_INTERNAL();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetSprite_INTERNAL(Sprite sprite);

        public Color color
        {
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            get { Color value; INTERNAL_get_color(out value); return value; }
            // Inlined: the frame and animation loops that tint every frame pay for the call only.
            [MethodImpl(MethodImplOptions.AggressiveInlining)]
            set { INTERNAL_set_color(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_color(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_color(ref Color value);
    }
}
