using System;
using VexelEngine;

namespace VexelBenchmarks
{
    // Advances and samples the same legacy states an animation runner would, with no kit in
    // between: the runner benchmark's peer.
    public class ClipPeer : MonoBehaviour
    {
        public Animation clipPlayer;

        public void Step(float delta)
        {
            foreach (AnimationState state in clipPlayer)
            {
                if (!clipPlayer.IsPlaying(state.name))
                    continue;
                float time = state.time + state.speed * delta;
                state.time = time < state.length ? time : state.length;
            }
            clipPlayer.Sample();
        }
    }

    // 100 running animation runners against 100 peers, one frame a pass, each on its own
    // object with a long legacy clip that moves the object along x.
    public static class UIKitAnimationLoops
    {
        public const int kRunners = 100;
        const float kClipSeconds = 100000f;

        static UIAnimationRunner[] s_Runners;
        static Action[] s_RunnerUpdates;
        static ClipPeer[] s_Peers;

        static Animation Animated(string name)
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x",
                          new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(kClipSeconds, kClipSeconds)));
            Animation animation = new GameObject(name).AddComponent<Animation>();
            animation.AddClip(clip, "move");
            return animation;
        }

        static void Setup()
        {
            if (s_Runners != null)
                return;
            s_Runners = new UIAnimationRunner[kRunners];
            s_RunnerUpdates = new Action[kRunners];
            s_Peers = new ClipPeer[kRunners];
            for (int i = 0; i < kRunners; ++i)
            {
                s_Runners[i] = UIAnimationRunner.Play(Animated("Runner"), "move", UIPlayDirection.PlayForward);
                // The engine reaches the runner's per-frame message by name; so does the loop.
                s_RunnerUpdates[i] = (Action)Delegate.CreateDelegate(typeof(Action), s_Runners[i], "Update");
                Animation peerClip = Animated("Peer");
                peerClip.enabled = false;
                peerClip.Play("move");
                s_Peers[i] = peerClip.gameObject.AddComponent<ClipPeer>();
                s_Peers[i].clipPlayer = peerClip;
            }
        }

        public static int RunnerFrames()
        {
            Setup();
            for (int i = 0; i < kRunners; ++i)
                s_RunnerUpdates[i]();
            return kRunners;
        }

        public static int PeerFrames()
        {
            Setup();
            float delta = Time.unscaledDeltaTime;
            for (int i = 0; i < kRunners; ++i)
                s_Peers[i].Step(delta);
            return kRunners;
        }

        // Both sides must still be playing after the run, or they measured an idle frame.
        public static int StillRunning()
        {
            if (!(Time.unscaledDeltaTime > 0f))
                return -1;
            int running = 0;
            for (int i = 0; i < kRunners; ++i)
                running += (s_Runners[i].enabled && s_Runners[i].IsRunning() ? 1 : 0) +
                           (s_Peers[i].clipPlayer.IsPlaying("move") ? 1 : 0);
            return running;
        }
    }
}
