using System.Collections.Generic;
using VexelEngine;

// Plays a UI object's legacy animation (advanced and sampled here) or state machine forward
// or backward on real time, so that menus animate while the game is paused, and announces the
// end of each play once: its callbacks, an older by-name message, and optionally switching
// the object off. Idle runners are disabled. Main thread.
public class UIAnimationRunner : MonoBehaviour
{
    // The runner whose end-of-play callbacks are running; while set, no other runner
    // announces its end. Reset even when a callback throws.
    public static UIAnimationRunner finishingRunner;

    public List<UICallbackEntry> finishedCallbacks = new List<UICallbackEntry>();
    public GameObject legacyReceiver;
    public string legacyMethodName;
    public Animation clipPlayer;
    public Animator stateMachine;
    public string stateName = string.Empty;
    public UIPlayDirection lastDirection;
    public UIDisableRule disableRule;
    public bool notifyPending;

    public static UIAnimationRunner Play(Animation animation, string clipName, UIPlayDirection direction,
                                         UIEnableRule enableRule, UIDisableRule disableRule)
    {
        if (!PrepareObject(animation.gameObject, enableRule))
            return null;
        UIAnimationRunner runner = UITools.GetOrAddComponent<UIAnimationRunner>(animation.gameObject);
        runner.clipPlayer = animation;
        runner.disableRule = disableRule;
        runner.finishedCallbacks.Clear();
        runner.PlayClip(clipName, direction);
        runner.SampleNow();
        return runner;
    }

    public static UIAnimationRunner Play(Animation animation, string clipName, UIPlayDirection direction)
    {
        return Play(animation, clipName, direction, UIEnableRule.LeaveInactive, UIDisableRule.KeepActive);
    }

    public static UIAnimationRunner Play(Animation animation, UIPlayDirection direction)
    {
        return Play(animation, null, direction, UIEnableRule.LeaveInactive, UIDisableRule.KeepActive);
    }

    // As Play, except that a state machine may also play on an inactive object.
    public static UIAnimationRunner PlayStateMachine(Animator animator, string name, UIPlayDirection direction,
                                                     UIEnableRule enableRule, UIDisableRule disableRule)
    {
        if (enableRule != UIEnableRule.PlayEvenIfInactive && !PrepareObject(animator.gameObject, enableRule))
            return null;
        UIAnimationRunner runner = UITools.GetOrAddComponent<UIAnimationRunner>(animator.gameObject);
        runner.stateMachine = animator;
        runner.disableRule = disableRule;
        runner.finishedCallbacks.Clear();
        runner.PlayClip(name, direction);
        runner.SampleNow();
        return runner;
    }

    // An inactive object plays only when switched on first; its panels then rebuild.
    static bool PrepareObject(GameObject go, UIEnableRule enableRule)
    {
        if (UITools.IsObjectActive(go))
            return true;
        if (enableRule != UIEnableRule.ActivateFirst)
            return false;
        UITools.SetActiveTree(go, true);
        UIPanel[] panels = go.GetComponentsInChildren<UIPanel>();
        for (int i = 0; i < panels.Length; ++i)
            panels[i].RequestFullRebuild();
        return true;
    }

    void SampleNow()
    {
        if (clipPlayer != null)
            clipPlayer.Sample();
        else if (stateMachine != null)
            stateMachine.Update(0f);
    }

    public void PlayClip(string name, UIPlayDirection direction)
    {
        if (direction == UIPlayDirection.PlayOpposite)
            direction = lastDirection == UIPlayDirection.PlayForward ? UIPlayDirection.PlayBackward
                                                                      : UIPlayDirection.PlayForward;
        if (clipPlayer != null)
        {
            enabled = true;
            clipPlayer.enabled = false;
            bool anyName = string.IsNullOrEmpty(name);
            if (anyName)
            {
                if (!clipPlayer.isPlaying)
                    clipPlayer.Play();
            }
            else if (!clipPlayer.IsPlaying(name))
            {
                clipPlayer.Play(name);
            }
            float sign = (float)(int)direction;
            foreach (AnimationState state in clipPlayer)
            {
                if (!anyName && state.name != name)
                    continue;
                state.speed = Mathf.Abs(state.speed) * sign;
                if (direction == UIPlayDirection.PlayBackward && state.time == 0f)
                    state.time = state.length;
                else if (direction == UIPlayDirection.PlayForward && state.time == state.length)
                    state.time = 0f;
            }
            lastDirection = direction;
            notifyPending = true;
            clipPlayer.Sample();
        }
        else if (stateMachine != null)
        {
            if (enabled && IsRunning() && stateName == name)
            {
                lastDirection = direction;
                return;
            }
            enabled = true;
            notifyPending = true;
            lastDirection = direction;
            stateName = name;
            stateMachine.Play(stateName, 0, direction == UIPlayDirection.PlayForward ? 0f : 1f);
        }
    }

    public bool IsRunning()
    {
        if (clipPlayer != null)
        {
            foreach (AnimationState state in clipPlayer)
            {
                if (!clipPlayer.IsPlaying(state.name))
                    continue;
                if (lastDirection == UIPlayDirection.PlayForward)
                {
                    if (state.time < state.length)
                        return true;
                }
                else if (lastDirection == UIPlayDirection.PlayBackward)
                {
                    if (state.time > 0f)
                        return true;
                }
                else
                {
                    return true;
                }
            }
            return false;
        }
        if (stateMachine != null)
        {
            float progress = GetStateMachineProgress();
            if (lastDirection == UIPlayDirection.PlayBackward)
                return progress != 0f;
            return progress != 1f;
        }
        return false;
    }

    public float GetStateMachineProgress()
    {
        return Mathf.Clamp01(stateMachine.GetCurrentAnimatorStateInfo(0).normalizedTime);
    }

    public void JumpToEnd()
    {
        JumpTo(lastDirection == UIPlayDirection.PlayForward, lastDirection == UIPlayDirection.PlayBackward);
    }

    public void JumpToStart()
    {
        JumpTo(lastDirection == UIPlayDirection.PlayBackward, lastDirection == UIPlayDirection.PlayForward);
    }

    // Legacy states go to their length (toLength) or to 0 (toZero); the state machine to
    // normalised time 1 (toLength) or else 0.
    void JumpTo(bool toLength, bool toZero)
    {
        if (clipPlayer != null)
        {
            foreach (AnimationState state in clipPlayer)
            {
                if (toLength)
                    state.time = state.length;
                else if (toZero)
                    state.time = 0f;
            }
        }
        else if (stateMachine != null)
        {
            stateMachine.Play(stateName, 0, toLength ? 1f : 0f);
        }
    }

    protected void Start()
    {
        UITriggerRules.DropLegacyReceiverIfCallbacks(finishedCallbacks, ref legacyReceiver, ref legacyMethodName);
    }

    protected void Update()
    {
        float delta = UIRealClock.GetDeltaTime();
        if (delta == 0f)
            return;
        if (stateMachine != null)
        {
            stateMachine.Update(lastDirection == UIPlayDirection.PlayBackward ? -delta : delta);
            if (IsRunning())
                return;
            stateMachine.enabled = false;
            enabled = false;
        }
        else if (clipPlayer != null)
        {
            bool running = false;
            foreach (AnimationState state in clipPlayer)
            {
                if (!clipPlayer.IsPlaying(state.name))
                    continue;
                float movement = state.speed * delta;
                state.time += movement;
                if (movement < 0f)
                {
                    if (state.time > 0f)
                        running = true;
                    else
                        state.time = 0f;
                }
                else if (state.time < state.length)
                {
                    running = true;
                }
                else
                {
                    state.time = state.length;
                }
            }
            clipPlayer.Sample();
            if (running)
                return;
            enabled = false;
        }
        else
        {
            enabled = false;
            return;
        }
        EndOfPlay();
    }

    void EndOfPlay()
    {
        if (!notifyPending)
            return;
        notifyPending = false;
        if (finishingRunner == null)
        {
            finishingRunner = this;
            try
            {
                UICallbackEntry.RunList(finishedCallbacks);
                if (UITriggerRules.HasLegacyReceiver(legacyReceiver, legacyMethodName))
                    legacyReceiver.SendMessage(legacyMethodName, SendMessageOptions.DontRequireReceiver);
            }
            finally
            {
                finishingRunner = null;
            }
        }
        if (disableRule != UIDisableRule.KeepActive && (int)disableRule == (int)lastDirection)
            UITools.SetActiveTree(gameObject, false);
    }
}
