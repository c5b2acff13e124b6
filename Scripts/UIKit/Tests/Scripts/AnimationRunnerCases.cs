using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // The animation runner over a legacy animation (one clip of 1 s) and the driver's stand-in
    // state machine.
    public static class AnimationRunnerCases
    {
        static void AddRounded(float value)
        {
            Add(System.Math.Round((double)value, 5));
        }

        static Animation Clip(string name, float speed)
        {
            Animation animation = KitScene.Object(name, null, 0, 0).AddComponent<Animation>();
            // Its curve moves the object's local x from 7 to 8, so a sample shows.
            Native.AddClipState(animation, "open", 1f, speed, "", 7f, 8f);
            return animation;
        }

        static AnimationState StateOf(Animation animation)
        {
            foreach (AnimationState state in animation)
                return state;
            return null;
        }

        public static double[] LegacyClips()
        {
            Begin();
            Animation animation = Clip("Clip", 1f);
            AnimationState state = StateOf(animation);

            // The first play: PlayOpposite plays forward, the clip sampled at once.
            UIAnimationRunner runner = UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayOpposite);
            Add((int)runner.lastDirection);
            Add(runner.enabled);
            Add(animation.enabled);
            Add(System.Math.Abs(animation.transform.localPosition.x - 7f) < 1e-4f);
            runner = UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayOpposite);
            Add((int)runner.lastDirection);
            runner = UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayOpposite);
            Add((int)runner.lastDirection);

            // A frame of no real time changes nothing.
            state.time = 0.25f;
            Frames.Step(0f);
            AddRounded(state.time);
            Add(runner.enabled);

            // Forward at the end restarts from 0; backward at 0 from the end.
            state.time = 1f;
            UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayForward);
            AddRounded(state.time);
            AddRounded(state.speed);
            UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayBackward);
            AddRounded(state.time);
            AddRounded(state.speed);

            // Forward for 0.5 s then 0.6 s: stops at 1 s, one callback, the runner off.
            int finished = 0;
            runner = UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayForward);
            runner.finishedCallbacks.Add(new UICallbackEntry(delegate { ++finished; }));
            Frames.Step(0.5f);
            AddRounded(state.time);
            Add(runner.enabled);
            Frames.Step(0.6f);
            AddRounded(state.time);
            Add(finished);
            Add(runner.enabled);
            Frames.Step(0.1f);
            Add(finished);

            // A state moving backward under a forward play stops at 0.
            runner = UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayForward);
            state.time = 0.3f;
            state.speed = -1f;
            Frames.Step(0.5f);
            AddRounded(state.time);
            Add(runner.enabled);

            // A throwing callback leaves no finishing runner behind.
            runner = UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayForward);
            runner.finishedCallbacks.Add(new UICallbackEntry(delegate { throw new System.InvalidOperationException("thrown at the end"); }));
            Frames.Step(1.5f);
            Add(UIAnimationRunner.finishingRunner == null);
            Add(runner.notifyPending);
            Object.DestroyImmediate(animation.gameObject);
            return End();
        }

        public static double[] Rules()
        {
            Begin();
            // Deactivated after a forward end only.
            Animation animation = Clip("Door", 1f);
            UIAnimationRunner runner = UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayBackward,
                                                              UIEnableRule.LeaveInactive,
                                                              UIDisableRule.DeactivateAfterForward);
            Frames.Step(1.5f);
            Add(animation.gameObject.activeSelf);
            runner = UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayForward, UIEnableRule.LeaveInactive,
                                            UIDisableRule.DeactivateAfterForward);
            Frames.Step(1.5f);
            Add(animation.gameObject.activeSelf);

            // Inactive objects by enable rule.
            Add(UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayForward, UIEnableRule.LeaveInactive,
                                       UIDisableRule.KeepActive) == null);
            Add(UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayForward, UIEnableRule.PlayEvenIfInactive,
                                       UIDisableRule.KeepActive) == null);
            Add(animation.gameObject.activeSelf);
            UIPanel panel = KitScene.Panel("Inner", animation.gameObject, 0, 0);
            Frames.Step(0.02f);
            panel.rebuildAll = false;
            animation.gameObject.SetActive(false);
            runner = UIAnimationRunner.Play(animation, "open", UIPlayDirection.PlayForward, UIEnableRule.ActivateFirst,
                                            UIDisableRule.KeepActive);
            Add(runner != null);
            Add(animation.gameObject.activeInHierarchy);
            Add(panel.rebuildAll);
            Add(runner != null && runner.IsRunning());

            GameObject machineObject = KitScene.Object("Machine", null, 0, 0);
            Animator animator = machineObject.AddComponent<Animator>();
            machineObject.SetActive(false);
            runner = UIAnimationRunner.PlayStateMachine(animator, "Show", UIPlayDirection.PlayForward,
                                                        UIEnableRule.PlayEvenIfInactive, UIDisableRule.KeepActive);
            Add(runner != null);
            Add(machineObject.activeSelf);
            Add(Native.StateMachinePlays(animator));
            Add(UIAnimationRunner.PlayStateMachine(animator, "Show", UIPlayDirection.PlayForward,
                                                   UIEnableRule.LeaveInactive, UIDisableRule.KeepActive) == null);
            Object.DestroyImmediate(animation.gameObject);
            Object.DestroyImmediate(machineObject);
            return End();
        }

        public static double[] StateMachines()
        {
            Begin();
            GameObject go = KitScene.Object("Machine", null, 0, 0);
            Animator animator = go.AddComponent<Animator>();
            UIAnimationRunner runner = UIAnimationRunner.PlayStateMachine(animator, "Show", UIPlayDirection.PlayForward,
                                                                          UIEnableRule.LeaveInactive,
                                                                          UIDisableRule.KeepActive);
            Frames.Step(0.25f);
            AddRounded(runner.GetStateMachineProgress());
            // The running state again, backward: the direction only; the time goes on from there.
            UIAnimationRunner.PlayStateMachine(animator, "Show", UIPlayDirection.PlayBackward, UIEnableRule.LeaveInactive,
                                               UIDisableRule.KeepActive);
            Add(Native.StateMachinePlays(animator));
            Add((int)runner.lastDirection);
            AddRounded(runner.GetStateMachineProgress());
            Frames.Step(0.1f);
            AddRounded(runner.GetStateMachineProgress());
            int finished = 0;
            runner.finishedCallbacks.Add(new UICallbackEntry(delegate { ++finished; }));
            Frames.Step(0.5f);
            AddRounded(runner.GetStateMachineProgress());
            Add(finished);
            Add(runner.enabled);
            Add(animator.enabled);
            // Another state: played from its start.
            animator.enabled = true;
            UIAnimationRunner.PlayStateMachine(animator, "Hide", UIPlayDirection.PlayForward, UIEnableRule.LeaveInactive,
                                               UIDisableRule.KeepActive);
            Add(Native.StateMachinePlays(animator));
            AddRounded(runner.GetStateMachineProgress());
            Add(runner.enabled);
            Object.DestroyImmediate(go);
            return End();
        }

        // A callback of one runner ends another runner's play: the inner announcement is
        // skipped.
        public static double[] NestedEnds()
        {
            Begin();
            Animation outer = Clip("Outer", 1f);
            Animation inner = Clip("Inner", 1f);
            UIAnimationRunner outerRunner = UIAnimationRunner.Play(outer, "open", UIPlayDirection.PlayForward);
            UIAnimationRunner innerRunner = UIAnimationRunner.Play(inner, "open", UIPlayDirection.PlayForward);
            int outerCalls = 0, innerCalls = 0;
            bool guarded = false;
            outerRunner.finishedCallbacks.Add(new UICallbackEntry(delegate
            {
                ++outerCalls;
                guarded = UIAnimationRunner.finishingRunner == outerRunner;
                StateOf(inner).time = 1f;
                inner.gameObject.SendMessage("Update");
            }));
            innerRunner.finishedCallbacks.Add(new UICallbackEntry(delegate { ++innerCalls; }));
            StateOf(inner).time = 0f;
            StateOf(outer).time = 0.95f;
            Frames.Step(0.1f);
            Add(outerCalls);
            Add(guarded);
            Add(innerCalls);
            Add(innerRunner.enabled);
            Add(innerRunner.notifyPending);
            Add(UIAnimationRunner.finishingRunner == null);
            Object.DestroyImmediate(outer.gameObject);
            Object.DestroyImmediate(inner.gameObject);
            return End();
        }
    }
}
