using System.Collections.Generic;
using System.Text;
using VexelEngine;

// Reveals a label's processed text character by character in real time, pausing after line
// breaks and sentence ends, optionally fading each new piece in, and runs the finished
// callbacks once everything shows. Markup tags appear together with the character after them.
public class TypewriterEffect : MonoBehaviour
{
    // A piece of the text still fading in: where it starts in the full text, its characters
    // (with any tags skipped before them) and its alpha so far.
    public struct FadeEntry
    {
        public int index;
        public string text;
        public float alpha;
    }

    // The effect whose finished callbacks are running; none otherwise.
    public static TypewriterEffect current;

    // Markup that makes the text after it invisible, so a label kept at full size measures the
    // whole text but shows only the revealed part.
    public const string HidingMarker = "[00]";

    public UIScrollArea scrollArea;
    public List<UICallbackEntry> onFinished = new List<UICallbackEntry>();
    public UITextLabel label;
    public string fullText = "";
    public BetterList<FadeEntry> fades = new BetterList<FadeEntry>();
    public int charsPerSecond = 20;
    public float fadeInTime;
    public float periodDelay;
    public float newLineDelay;
    public bool keepFullSize;
    public int offset;
    public float nextTime;
    public bool restartPending = true;
    // Still revealing ("active" is taken by the component base).
    public bool revealing;

    // When the last revealed character's extra pause is over: the callbacks wait for it.
    float m_PauseEnd;
    readonly StringBuilder m_Builder = new StringBuilder();

    public bool IsActive() { return revealing; }

    public void Restart()
    {
        Finish();
        restartPending = true;
        revealing = true;
    }

    void OnEnable()
    {
        restartPending = true;
        revealing = true;
    }

    void RefreshScrollArea()
    {
        if (scrollArea != null)
            scrollArea.OnScrollBarChanged();
    }

    void RunFinished()
    {
        TypewriterEffect previous = current;
        current = this;
        try
        {
            UICallbackEntry.RunList(onFinished);
        }
        finally
        {
            current = previous;
        }
    }

    // The first `offset` characters, with the hiding marker and the rest when keeping the size.
    void ShowRevealed()
    {
        if (!keepFullSize)
        {
            label.SetText(fullText.Substring(0, offset));
            return;
        }
        m_Builder.Length = 0;
        m_Builder.Append(fullText, 0, offset);
        m_Builder.Append(HidingMarker);
        m_Builder.Append(fullText, offset, fullText.Length - offset);
        label.SetText(m_Builder.ToString());
    }

    protected void Update()
    {
        if (!revealing)
            return;
        if (restartPending)
        {
            offset = 0;
            nextTime = 0f;
            m_PauseEnd = 0f;
            restartPending = false;
            label = GetComponent<UITextLabel>();
            if (label == null)
            {
                // Nothing to write into: stay quiet until restarted with a label.
                revealing = false;
                return;
            }
            fullText = label.GetProcessedText() ?? "";
            fades.Clear();
            if (keepFullSize)
                RefreshScrollArea();
        }
        if (label == null)
        {
            revealing = false;
            return;
        }

        int length = fullText.Length;
        float now = UIRealClock.GetTime();
        while (offset < length && nextTime <= now)
        {
            int start = offset;
            if (charsPerSecond < 1)
                charsPerSecond = 1;
            while (UIText.ParseMarkupSimple(fullText, ref offset))
            {
            }
            offset = Mathf.Min(offset + 1, length);

            float step = 1f / charsPerSecond;
            float delay = step;
            char c = start < length ? fullText[start] : '\n';
            if (c == '\n')
                delay += newLineDelay;
            else if ((start + 1 == length || fullText[start + 1] <= ' ') && (c == '.' || c == '!' || c == '?'))
                delay += periodDelay;
            nextTime = nextTime == 0f ? now + delay : nextTime + delay;
            m_PauseEnd = nextTime - step;

            if (fadeInTime == 0f)
            {
                ShowRevealed();
                if (!keepFullSize)
                    RefreshScrollArea();
            }
            else
            {
                FadeEntry entry;
                entry.index = start;
                entry.text = fullText.Substring(start, offset - start);
                entry.alpha = 0f;
                fades.Add(entry);
            }
        }

        if (fades.count == 0)
        {
            if (offset >= length && m_PauseEnd <= now)
            {
                revealing = false;
                RunFinished();
            }
            return;
        }

        AdvanceFades(length);
    }

    // The fading characters grow towards full alpha; the label shows the revealed text with each
    // fading one under its alpha tag (and, keeping the full size, the rest hidden behind it).
    void AdvanceFades(int length)
    {
        float grow = UIRealClock.GetDeltaTime() / fadeInTime;
        for (int i = 0; i < fades.count;)
        {
            FadeEntry entry = fades[i];
            entry.alpha += grow;
            if (entry.alpha >= 1f)
            {
                fades.RemoveAt(i);
                continue;
            }
            fades[i] = entry;
            ++i;
        }
        if (fades.count == 0)
        {
            ShowRevealed();
            return;
        }
        m_Builder.Length = 0;
        m_Builder.Append(fullText, 0, fades[0].index);
        for (int i = 0; i < fades.count; ++i)
        {
            FadeEntry entry = fades[i];
            m_Builder.Append('[');
            AppendAlphaHex(entry.alpha);
            m_Builder.Append(']');
            m_Builder.Append(entry.text);
        }
        if (keepFullSize)
        {
            m_Builder.Append(HidingMarker);
            m_Builder.Append(fullText, offset, length - offset);
        }
        label.SetText(m_Builder.ToString());
    }

    const string HexDigits = "0123456789ABCDEF";

    // The two digits UIText.AlphaToHex gives, written into the builder without a string.
    void AppendAlphaHex(float alpha)
    {
        int value = Mathf.Clamp(UIRounding.HalfToEven(alpha * 255f), 0, 255);
        m_Builder.Append(HexDigits[value >> 4]);
        m_Builder.Append(HexDigits[value & 15]);
    }

    public void Finish()
    {
        if (!revealing)
            return;
        revealing = false;
        if (!restartPending && label != null)
        {
            offset = fullText.Length;
            fades.Clear();
            label.SetText(fullText);
            if (keepFullSize)
                RefreshScrollArea();
        }
        RunFinished();
    }
}
