using VexelEngine;

namespace VexelBenchmarks
{
    // 1,000 writes of an animation state's speed from C#, beside 1,000 empty internal calls
    // with the same arguments.
    public static class AnimationStateLoops
    {
        const int kCount = 1000;
        static AnimationState s_State;

        public static void Setup()
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x",
                          new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 1f)));
            Animation animation = new GameObject("Animated").AddComponent<Animation>();
            animation.AddClip(clip, "move");
            s_State = animation["move"];
        }

        public static void SpeedWrites()
        {
            AnimationState state = s_State;
            for (int i = 0; i < kCount; ++i)
                state.speed = i * 0.001f;
        }

        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        static extern void EmptyCall(AnimationState state, float value);

        public static void EmptyCalls()
        {
            AnimationState state = s_State;
            for (int i = 0; i < kCount; ++i)
                EmptyCall(state, i * 0.001f);
        }
    }
}
