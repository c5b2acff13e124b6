using System.Runtime.CompilerServices;
using VexelEngine;

namespace UIKitTests
{
    // The driver's frames: the manual clock moves by the seconds, then one frame of the
    // player loop's script points runs (Start, Update, LateUpdate, delayed destruction).
    public static class Frames
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Step(float seconds);
    }

    // What the driver's stand-ins answer, and engine objects that only the driver can make.
    public static class Native
    {
        // VexelEngine.Application.platform.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetPlatform(int platform);

        // VexelEngine.Screen.dpi.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetScreenDpi(float dpi);

        // VexelEngine.Screen.width and height, and the screen the cameras see (kept while
        // either side is below 1).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetScreenSize(int width, int height);

        // A font whose glyph calls are the driver's recording bodies.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Font NewFont();

        // A shader object, so a widget of the fixtures counts as drawable.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Shader NewShader();

        // A texture object; every texture reports the size SetTextureSize gave (64 x 64 at start).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Texture NewTexture();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetTextureSize(int width, int height);

        // The active colour space the kit reads: 0 gamma (at start), 1 linear.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetColorSpace(int space);

        // A material object with nothing behind it but its identity.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Material NewMaterial();

        // How many RequestCharactersInTexture calls fonts received.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GlyphRequestCount();

        // The record GetCharacterInfo answers for the character.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetCharacter(char ch, float vertY, float vertHeight, float width);

        // An audio clip the stand-in audio source records by its instance ID.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AudioClip NewAudioClip();
    }
}
