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

        // A real audio clip of a tenth of a second of silence.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AudioClip NewAudioClip();

        // Fits the 2D box to the world rectangle (an unrotated, unscaled transform) on the layer.
        public static void SetOverlapArea(BoxCollider2D box, int layer, float x0, float y0, float x1, float y1)
        {
            box.gameObject.layer = layer;
            Vector3 at = box.transform.position;
            box.center = new Vector2((x0 + x1) * 0.5f - at.x, (y0 + y1) * 0.5f - at.y);
            box.size = new Vector2(x1 - x0, y1 - y0);
        }

        // The engine input's raw state, read by the next frame (keys use the engine's codes;
        // 323 to 325 are the mouse buttons).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetMousePosition(float x, float y);

        // A touch of the next frame only (phases: 0 began, 1 moved, 2 stationary, 3 ended).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void PushTouch(int id, int phase, float x, float y, int taps);

        // The 2D physics point queries so far.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int CountPointQueries();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetMouseDelta(float x, float y, float wheel);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetKeyState(int key, int state);

        // Text the host typed this frame (Input.inputString).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void TypeText(string text);

        // The debug lines drawn: values 0-2 start, 3-5 end, 6-9 colour, 10 duration, 11 depth test.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int DebugLineCount();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float DebugLineValue(int line, int value);

        // VexelEngine.Application.isPlaying: -1 the player's answer, 0 not playing, 1 playing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetPlaying(int playing);

        // A state of a legacy animation: name, length in seconds, signed speed (the first the
        // animation's default). Its clip's one
        // curve binds nothing, so playing it moves no object.
        public static AnimationState AddClipState(Animation animation, string name, float length, float speed)
        {
            return AddClipState(animation, name, length, speed, "Unbound", 0f, 0f);
        }

        // The same with the curve on the local x of the object at the path (from `from` at the
        // start to `to` at the end).
        public static AnimationState AddClipState(Animation animation, string name, float length, float speed,
                                                  string path, float from, float to)
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve(path, typeof(Transform), "m_LocalPosition.x", AnimationCurve.Linear(0f, from, length, to));
            animation.AddClip(clip, name);
            AnimationState state = animation[name];
            // The first clip added is the one a play without a name plays.
            if (animation.clip == null)
                animation.clip = state.clip;
            state.speed = speed;
            // Held at its ends rather than stopped there, so the kit's runners decide when a
            // play is over.
            state.wrapMode = WrapMode.ClampForever;
            return state;
        }

        // How often a state of the stand-in animator was played; its speed (1 at start).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int StateMachinePlays(Animator animator);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetStateMachineSpeed(Animator animator, float speed);

        // Lets the downloads' connection layer act for up to the milliseconds (no loop of
        // its own in the driver); true when something was ready.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool PumpDownloads(int milliseconds);
    }
}
