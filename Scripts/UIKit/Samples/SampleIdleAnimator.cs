using System.Collections.Generic;
using VexelEngine;

// Plays a model's idle clip and now and then a random break clip, never the same break
// twice running when there are several. Clips are found by the names of the animation's
// states: the idle clip's name, and every name that starts with the break prefix.
public class SampleIdleAnimator : MonoBehaviour
{
    Animation m_Animation;
    AnimationState m_Idle;
    readonly List<AnimationState> m_Breaks = new List<AnimationState>();
    float m_NextBreak;
    int m_LastIndex;

    // The idle clip's name, none before Start found it.
    public string GetIdleName() { return m_Idle != null ? m_Idle.name : null; }

    // The break clip played last, none before the first.
    public string GetLastBreakName() { return m_Breaks.Count > 0 && m_NextBreak > 0f ? m_Breaks[m_LastIndex].name : null; }

    void Start()
    {
        m_Animation = GetComponentInChildren<Animation>();
        if (m_Animation == null)
        {
            Debug.LogWarning(UITools.GetObjectPath(gameObject) + UIKitTexts.SampleIdleNoAnimation);
            Object.Destroy(this);
            return;
        }
        foreach (AnimationState state in m_Animation)
        {
            string name = state.name;
            if (name == UIKitTexts.SampleIdleClipName)
            {
                state.layer = 0;
                m_Idle = state;
                m_Animation.Play(name);
            }
            else if (name.StartsWith(UIKitTexts.SampleBreakClipPrefix))
            {
                state.layer = 1;
                m_Breaks.Add(state);
            }
        }
        if (m_Breaks.Count == 0)
            Object.Destroy(this);
    }

    void Update()
    {
        float now = Time.time;
        if (now <= m_NextBreak || m_Breaks.Count == 0)
            return;
        AnimationState clip;
        if (m_Breaks.Count == 1)
        {
            m_LastIndex = 0;
            clip = m_Breaks[0];
            m_NextBreak = now + clip.length + Random.Range(5f, 15f);
        }
        else
        {
            int i = Random.Range(0, m_Breaks.Count - 1);
            if (i == m_LastIndex)
            {
                ++i;
                if (i >= m_Breaks.Count)
                    i = 0;
            }
            m_LastIndex = i;
            clip = m_Breaks[i];
            m_NextBreak = now + clip.length + Random.Range(2f, 8f);
        }
        m_Animation.CrossFade(clip.name);
    }
}
