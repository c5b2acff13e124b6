using System.Collections.Generic;
using VexelEngine;

// The timing under every tween of the kit: a factor that crosses 0..1 over the duration after
// the delay (in game time or in the kit's real time), the behaviour at the ends, the shaping
// of the factor (easing, then curve), and the finish notifications of a once-style tween.
// Subclasses only read, interpolate and write their property.
public abstract class UITweenBase : MonoBehaviour
{
    // The last shaping step; none applies the eased value as it is.
    public AnimationCurve curve = NewDefaultCurve();
    public List<UICallbackEntry> finishCallbacks = new List<UICallbackEntry>();
    public GameObject messageReceiver;
    public string messageName;
    List<UICallbackEntry> m_ListBeingRun;
    public UITweenEasing easing = UITweenEasing.Straight;
    public UITweenStyle style = UITweenStyle.PlayOnce;
    // True: the kit's real-time clock; false: the game's scaled time.
    public bool ignoreTimeScale = true;
    public float delay;
    public float duration = 1.0f;
    // The quadratic variants of the slow-start and slow-end easings.
    public bool steeper;
    // Selects tweens: StartOn reuses only group 0.
    public int group;
    bool m_Started;
    // The delay has passed since the last (re)start, so the time need not be read.
    bool m_Running;
    float m_StartTime;
    float m_RateDuration;
    float m_Rate = 1000.0f;
    float m_Factor;

    // The tween whose finish notifications are running; none otherwise.
    public static UITweenBase current;

    const float kHalfPi = 1.5707964f;
    const float kTwoPi = 6.2831855f;

    // The straight line through (0, 0) and (1, 1).
    static AnimationCurve NewDefaultCurve()
    {
        return new AnimationCurve(new Keyframe(0.0f, 0.0f, 0.0f, 1.0f), new Keyframe(1.0f, 1.0f, 1.0f, 0.0f));
    }

    static bool IsDefaultCurve(AnimationCurve curve)
    {
        if (curve == null || curve.length != 2)
            return false;
        Keyframe a = curve[0];
        Keyframe b = curve[1];
        return a.time == 0.0f && a.value == 0.0f && a.inTangent == 0.0f && a.outTangent == 1.0f &&
               b.time == 1.0f && b.value == 1.0f && b.inTangent == 1.0f && b.outTangent == 0.0f;
    }

    // The signed factor change per second, recomputed when the duration changed; the sign
    // (the direction) is kept.
    public float GetRate()
    {
        if (m_RateDuration != duration)
        {
            m_RateDuration = duration;
            float magnitude = duration > 0.0f ? 1.0f / duration : 1000.0f;
            m_Rate = m_Rate < 0.0f ? -magnitude : magnitude;
        }
        return m_Rate;
    }

    public float GetProgress()
    {
        return m_Factor;
    }

    // Applied at the next update.
    public void SetProgress(float value)
    {
        m_Factor = Mathf.Clamp01(value);
    }

    public int GetDirection()
    {
        return GetRate() < 0.0f ? -1 : 1;
    }

    // Runs in the direction from where the factor is, stepping once at once.
    public void RunInDirection(bool forward)
    {
        float magnitude = Mathf.Abs(GetRate());
        m_Rate = forward ? magnitude : -magnitude;
        enabled = true;
        Update();
    }

    public void Run()
    {
        RunInDirection(true);
    }

    public void RunForward()
    {
        RunInDirection(true);
    }

    public void RunBackward()
    {
        RunInDirection(false);
    }

    // Flips the direction; at factor 0 the tween always runs forward. Does not step.
    public void Reverse()
    {
        m_Rate = m_Factor > 0.0f ? -GetRate() : Mathf.Abs(GetRate());
        enabled = true;
    }

    // Back to the end the tween starts from in its direction, applied; the delay waits again.
    public void Rewind()
    {
        m_Started = false;
        m_Factor = GetRate() < 0.0f ? 1.0f : 0.0f;
        ApplyAt(m_Factor, false);
    }

    // Shapes the factor and hands it to the subclass.
    public void ApplyAt(float factor, bool finished)
    {
        float v = Shape(Mathf.Clamp01(factor), easing, steeper);
        if (curve != null)
            v = curve.Evaluate(v);
        ApplyValue(v, finished);
    }

    // The easing of v in 0..1.
    public static float Shape(float v, UITweenEasing easing, bool steeper)
    {
        switch (easing)
        {
        case UITweenEasing.SlowStart:
            return steeper ? v * v : 1.0f - Mathf.Sin(kHalfPi * (1.0f - v));
        case UITweenEasing.SlowEnd:
            if (!steeper)
                return Mathf.Sin(kHalfPi * v);
            v = 1.0f - v;
            return 1.0f - v * v;
        case UITweenEasing.SlowStartAndEnd:
            if (!steeper)
                return v - Mathf.Sin(kTwoPi * v) / kTwoPi;
            v = 2.0f * v - 1.0f;
            float sign = v >= 0.0f ? 1.0f : -1.0f;
            v = 1.0f - Mathf.Abs(v);
            v = 1.0f - v * v;
            return sign * v * 0.5f + 0.5f;
        case UITweenEasing.BounceAtEnd:
            return BounceCurve(v);
        case UITweenEasing.BounceAtStart:
            return 1.0f - BounceCurve(1.0f - v);
        default:
            return v;
        }
    }

    // Four parabolic arcs, each landing higher than the last.
    public static float BounceCurve(float v)
    {
        if (v < 0.363636f)
            return 7.5625f * v * v;
        float d;
        if (v < 0.727272f)
        {
            d = v - 0.545454f;
            return 7.5625f * d * d + 0.75f;
        }
        if (v < 0.90909f)
        {
            d = v - 0.818181f;
            return 7.5625f * d * d + 0.9375f;
        }
        d = v - 0.9545454f;
        return 7.5625f * d * d + 0.984375f;
    }

    public void ReplaceFinishCallback(UICallbackHandler callback)
    {
        UICallbackEntry.ReplaceInListWithHandler(finishCallbacks, callback);
    }

    public void ReplaceFinishEntry(UICallbackEntry entry)
    {
        UICallbackEntry.ReplaceInList(finishCallbacks, entry);
    }

    public void AddFinishCallback(UICallbackHandler callback)
    {
        UICallbackEntry.AddToList(finishCallbacks, callback);
    }

    public void AddFinishEntry(UICallbackEntry entry)
    {
        UICallbackEntry.AddEntryToList(finishCallbacks, entry);
    }

    // Also withdraws the entry from the list whose entries are running, before it is carried
    // over.
    public void RemoveFinishEntry(UICallbackEntry entry)
    {
        UICallbackEntry.RemoveEntryFromList(finishCallbacks, entry);
        if (m_ListBeingRun != null)
            UICallbackEntry.RemoveEntryFromList(m_ListBeingRun, entry);
    }

    // The object's group-0 tween of the class (a new one when it has none), reset to run
    // once forward over the duration from factor 0 with the default curve and no message.
    public static T StartOn<T>(GameObject go, float duration) where T : UITweenBase
    {
        T tween = go.GetComponent<T>();
        if (tween != null && tween.group != 0)
        {
            tween = null;
            T[] all = go.GetComponents<T>();
            for (int i = 0; i < all.Length; ++i)
            {
                if (all[i] != null && all[i].group == 0)
                {
                    tween = all[i];
                    break;
                }
            }
        }
        if (tween == null)
            tween = go.AddComponent<T>();
        tween.m_Started = false;
        tween.duration = duration;
        tween.m_Factor = 0.0f;
        tween.m_Rate = Mathf.Abs(tween.GetRate());
        tween.style = UITweenStyle.PlayOnce;
        // A tween begun again keeps its own curve while that is still the straight line: a new
        // curve at every begin would be garbage and a native record per fade.
        if (!IsDefaultCurve(tween.curve))
            tween.curve = NewDefaultCurve();
        tween.messageReceiver = null;
        tween.messageName = null;
        tween.enabled = true;
        return tween;
    }

    // The first component of the type below the object, in hierarchy order (the object itself
    // not included).
    protected static T FindInChildren<T>(GameObject go) where T : Component
    {
        Transform t = go.transform;
        int count = t.childCount;
        for (int i = 0; i < count; ++i)
        {
            GameObject child = t.GetChild(i).gameObject;
            T found = child.GetComponent<T>();
            if (found == null)
                found = FindInChildren<T>(child);
            if (found != null)
                return found;
        }
        return null;
    }

    // After a size or scale change: asks the table layout on the object or above it to
    // reposition; without one the request is switched off for good.
    protected void RepositionTable(ref bool reposition, ref UITableLayout table)
    {
        if (!reposition)
            return;
        if (table == null)
            table = UITools.FindComponentUpwards<UITableLayout>(gameObject);
        if (table == null)
        {
            reposition = false;
            return;
        }
        table.RequestReposition(true);
    }

    // Stores the target's present value as the end value.
    public virtual void CaptureEndValue()
    {
    }

    // Stores the target's present value as the start value.
    public virtual void CaptureStartValue()
    {
    }

    // Interpolates the start and end values with the shaped factor and writes the result.
    public abstract void ApplyValue(float shaped, bool finished);

    // Runs once at once, so a tween begun during a frame shows its start in it; that run only
    // places the target at the present factor (the frame's time is counted once, by the
    // frame's own update, or a tween would end a frame early).
    public virtual void Start()
    {
        Step(false);
    }

    // The reset handler: both ends take the target's present value.
    public void CaptureCurrentIfIdle()
    {
        if (m_Started)
            return;
        CaptureStartValue();
        CaptureEndValue();
    }

    void Reset()
    {
        CaptureCurrentIfIdle();
    }

    public void OnDisable()
    {
        m_Started = false;
    }

    public void Update()
    {
        Step(true);
    }

    // One run of the tween: starts it on its first, then, unless only placing (a tween of no
    // duration always jumps to its end), moves the factor on by the frame's time; applies the
    // factor or finishes.
    void Step(bool advance)
    {
        float delta = !advance && duration > 0f ? 0f
                      : ignoreTimeScale         ? UIRealClock.GetDeltaTime()
                                                : Time.deltaTime;
        if (!m_Started || !m_Running)
        {
            float time = ignoreTimeScale ? UIRealClock.GetTime() : Time.time;
            if (!m_Started)
            {
                m_Started = true;
                m_Running = false;
                m_StartTime = time + delay;
            }
            if (time < m_StartTime)
                return;
            m_Running = true;
        }
        m_Factor += GetRate() * delta;
        if (style == UITweenStyle.Repeat)
        {
            if (m_Factor > 1.0f)
                m_Factor -= Mathf.Floor(m_Factor);
        }
        else if (style == UITweenStyle.BackAndForth)
        {
            if (m_Factor > 1.0f)
            {
                m_Factor = 1.0f - (m_Factor - Mathf.Floor(m_Factor));
                m_Rate = -m_Rate;
            }
            else if (m_Factor < 0.0f)
            {
                m_Factor = -m_Factor;
                m_Factor -= Mathf.Floor(m_Factor);
                m_Rate = -m_Rate;
            }
        }
        if (!(style == UITweenStyle.PlayOnce && (duration == 0.0f || m_Factor > 1.0f || m_Factor < 0.0f)))
        {
            ApplyAt(m_Factor, false);
            return;
        }
        Finish();
    }

    void Finish()
    {
        m_Factor = Mathf.Clamp01(m_Factor);
        ApplyAt(m_Factor, true);
        if (duration == 0.0f || (m_Factor == 1.0f && m_Rate > 0.0f) || (m_Factor == 0.0f && m_Rate < 0.0f))
            enabled = false;
        if (current != null)
            return;
        current = this;
        try
        {
            if (finishCallbacks != null)
            {
                List<UICallbackEntry> run = finishCallbacks;
                m_ListBeingRun = run;
                finishCallbacks = new List<UICallbackEntry>();
                UICallbackEntry.RunList(run);
                for (int i = 0; i < run.Count; ++i)
                {
                    UICallbackEntry entry = run[i];
                    if (entry != null && !entry.runOnce)
                        UICallbackEntry.AddEntryToList(finishCallbacks, entry);
                }
                m_ListBeingRun = null;
            }
            if (messageReceiver != null && !string.IsNullOrEmpty(messageName))
                messageReceiver.SendMessage(messageName, this, SendMessageOptions.DontRequireReceiver);
        }
        finally
        {
            m_ListBeingRun = null;
            current = null;
        }
    }
}
