using VexelEngine;

namespace VexelBenchmarks
{
    // The bare peer of a running position tween: one local position write per update.
    public class BareLocalMover : MonoBehaviour
    {
        float m_X;

        public void Update()
        {
            m_X += 0.001f;
            transform.localPosition = new Vector3(m_X, 0f, 0f);
        }
    }

    // 1,000 position tweens and 1,000 bare movers, each stepped once a pass by calling its
    // update (the engine's dispatch is the same for both, so it is left out); and curve
    // evaluations beside an empty internal call.
    public static class UIKitTweenLoops
    {
        const int kCount = 1000;
        static UIPositionTween[] s_Tweens;
        static BareLocalMover[] s_Movers;
        static AnimationCurve s_Curve;

        public static void Setup()
        {
            s_Tweens = new UIPositionTween[kCount];
            s_Movers = new BareLocalMover[kCount];
            for (int i = 0; i < kCount; ++i)
            {
                // A long repeating run that never finishes; disabled so only the passes step it.
                s_Tweens[i] = UIPositionTween.Begin(new GameObject("Tween"), 1000f, new Vector3(100f, 0f, 0f));
                s_Tweens[i].style = UITweenStyle.Repeat;
                s_Tweens[i].enabled = false;
                s_Tweens[i].SetProgress(0.25f);
                s_Movers[i] = new GameObject("Mover").AddComponent<BareLocalMover>();
                s_Movers[i].enabled = false;
            }
            s_Curve = new AnimationCurve(new Keyframe(0f, 0f, 0f, 1f), new Keyframe(1f, 1f, 1f, 0f));
        }

        public static void TweenSteps()
        {
            for (int i = 0; i < kCount; ++i)
                s_Tweens[i].Update();
        }

        public static void BareSteps()
        {
            for (int i = 0; i < kCount; ++i)
                s_Movers[i].Update();
        }

        public static float CurveEvaluations()
        {
            float sum = 0f;
            for (int i = 0; i < kCount; ++i)
                sum += s_Curve.Evaluate(i * 0.0009f);
            return sum;
        }

        [System.Runtime.CompilerServices.MethodImpl(System.Runtime.CompilerServices.MethodImplOptions.InternalCall)]
        public static extern float EmptyCall(float t);

        public static float EmptyCalls()
        {
            float sum = 0f;
            for (int i = 0; i < kCount; ++i)
                sum += EmptyCall(i * 0.0009f);
            return sum;
        }
    }
}
