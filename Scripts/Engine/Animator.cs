using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The state machine animation component. The animation module gives its native side.
    public sealed class Animator : Behaviour
    {
        // Plays the state on the layer from the normalised time.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Play(string stateName, int layer, float normalizedTime);

        public void Play(string stateName)
        {
            Play(stateName, -1, float.NegativeInfinity);
        }

        // Advances the state machine by the seconds (negative runs it backward).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Update(float deltaTime);

        public AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex)
        {
            AnimatorStateInfo info;
            INTERNAL_GetCurrentAnimatorStateInfo(layerIndex, out info);
            return info;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_GetCurrentAnimatorStateInfo(int layerIndex, out AnimatorStateInfo info);
    }
}
