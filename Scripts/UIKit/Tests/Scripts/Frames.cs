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

        // The fake 2D world's point queries answer the collider inside the world rectangle
        // when their mask holds the layer.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetOverlapArea(Collider2D collider, int layer, float x0, float y0, float x1, float y1);

        // The engine input's raw state, read by the next frame (keys use the engine's codes;
        // 323 to 325 are the mouse buttons).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetMousePosition(float x, float y);

        // A touch of the next frame only (phases: 0 began, 1 moved, 2 stationary, 3 ended).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void PushTouch(int id, int phase, float x, float y, int taps);

        // The fake world's 3D ray query answers the collider when the area holds the ray's
        // origin, the mask its layer and the reach its distance.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetRayArea(Collider collider, int layer, float x0, float y0, float x1, float y1, float distance);

        // The fake 2D world's point queries so far.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int CountPointQueries();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetMouseDelta(float x, float y, float wheel);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetKeyState(int key, int state);

        // Text the host typed this frame (Input.inputString).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void TypeText(string text);

        // The labels the immediate-mode GUI was given, in call order.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GUILabelCount();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GUILabel(int index);

        // The debug lines drawn: values 0-2 start, 3-5 end, 6-9 colour, 10 duration, 11 depth test.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int DebugLineCount();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float DebugLineValue(int line, int value);

        // VexelEngine.Application.isPlaying: -1 the player's answer, 0 not playing, 1 playing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetPlaying(int playing);

        // A state of the stand-in legacy animation: name, length in seconds, signed speed.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddClipState(Animation animation, string name, float length, float speed);

        // How often the animation was sampled.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int ClipSamples(Animation animation);

        // How often a state of the stand-in animator was played; its speed (1 at start).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int StateMachinePlays(Animator animator);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetStateMachineSpeed(Animator animator, float speed);

        // The clip names the stand-in animation's CrossFade was given, in call order.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int CrossFadeCount(Animation animation);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string CrossFadeName(Animation animation, int index);

        // The rotations the stand-in body's MoveRotation was given (identity for none).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int RotationMoveCount(Rigidbody body);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void LastRotationMove(Rigidbody body, out Quaternion rotation);

        // Lets the downloads' connection layer act for up to the milliseconds (no loop of
        // its own in the driver); true when something was ready.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool PumpDownloads(int milliseconds);
    }
}
