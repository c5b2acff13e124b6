using System;

// One stat of an example inventory item: its kind, its mode (a Mode1 amount reads as a
// percentage) and its amount.
[Serializable]
public class InvStat
{
    public enum Kind
    {
        Kind0,
        Kind1,
        Kind2,
        Kind3,
        Kind4,
        Kind5,
        Kind6,
        Kind7,
        Kind8,
    }

    public enum Mode
    {
        Mode0,
        Mode1,
    }

    public Kind kind;
    public Mode mode;
    public int amount;

    public static string GetName(Kind kind)
    {
        int k = (int)kind;
        return k >= 0 && k < UIKitTexts.SampleStatNames.Length ? UIKitTexts.SampleStatNames[k] : kind.ToString();
    }

    public static string GetDescription(Kind kind)
    {
        int k = (int)kind;
        return k >= 0 && k < UIKitTexts.SampleStatDescriptions.Length ? UIKitTexts.SampleStatDescriptions[k] : null;
    }

    // The display order: Kind4 first, then Kind6, then the others by kind; positive before
    // negative inside each, Mode0 before Mode1.
    public static int CompareForDisplay(InvStat a, InvStat b)
    {
        int ka = DisplayKey(a);
        int kb = DisplayKey(b);
        return ka < kb ? -1 : (ka > kb ? 1 : 0);
    }

    public static int DisplayKey(InvStat s)
    {
        int key = (int)s.kind;
        if (s.kind == Kind.Kind4)
            key -= 10000;
        else if (s.kind == Kind.Kind6)
            key -= 5000;
        if (s.amount < 0)
            key += 1000;
        if (s.mode == Mode.Mode1)
            key += 100;
        return key;
    }
}
