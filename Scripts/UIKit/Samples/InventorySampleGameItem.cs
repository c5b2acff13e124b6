using System;
using System.Collections.Generic;
using VexelEngine;

// A generated item: a base item with a quality and a level, from which its name, colour
// and effective stats follow.
[Serializable]
public class InventorySampleGameItem
{
    public enum Quality
    {
        Quality0,
        Quality1,
        Quality2,
        Quality3,
        Quality4,
        Quality5,
        Quality6,
        Quality7,
        Quality8,
        Quality9,
        Quality10,
        Quality11,
    }

    [NonSerialized] InventorySampleBaseItem m_BaseItem;
    [SerializeField] int id;
    public Quality quality = Quality.Quality4;
    public int level = 1;

    public InventorySampleGameItem(int id)
    {
        this.id = id;
    }

    public InventorySampleGameItem(int id, InventorySampleBaseItem baseItem)
    {
        this.id = id;
        m_BaseItem = baseItem;
    }

    public int GetBaseItemId()
    {
        return id;
    }

    public InventorySampleBaseItem GetBaseItem()
    {
        if (m_BaseItem == null)
            m_BaseItem = InventorySampleDatabase.FindByID(id);
        return m_BaseItem;
    }

    public string GetName()
    {
        InventorySampleBaseItem b = GetBaseItem();
        if (b == null)
            return null;
        int q = (int)quality;
        string qualityName = q >= 0 && q < UIKitTexts.SampleQualityNames.Length ? UIKitTexts.SampleQualityNames[q]
                                                                                 : quality.ToString();
        return qualityName + UIKitTexts.SampleItemNameSeparator + b.name;
    }

    static readonly float[] s_QualityFactors = {0f, -1f, 0.25f, 0.9f, 1f, 1.1f, 1.25f, 1.5f, 1.75f, 2f, 2.5f, 3f};
    // Quality5 and above, as 0xRRGGBBAA.
    static readonly uint[] s_QualityColors = {0xE0FFBEFF, 0x93D749FF, 0x4EFF00FF, 0x00BAFFFF, 0x7376FDFF,
                                              0x9600FFFF, 0xFF9000FF};

    static float QualityFactor(Quality q)
    {
        int i = (int)q;
        return i >= 0 && i < s_QualityFactors.Length ? s_QualityFactors[i] : 0f;
    }

    public float GetStatMultiplier()
    {
        // The level scale is fixed at 50, whatever the base item's own maximum level is.
        float t = level / 50f;
        return QualityFactor(quality) * Mathf.Lerp(t, t * t, 0.5f);
    }

    public static Color ColorFromRgba(uint rgba)
    {
        return new Color(((rgba >> 24) & 0xFF) / 255f, ((rgba >> 16) & 0xFF) / 255f, ((rgba >> 8) & 0xFF) / 255f,
                         (rgba & 0xFF) / 255f);
    }

    public Color GetColor()
    {
        switch (quality)
        {
            case Quality.Quality0:
                return new Color(0.4f, 0.2f, 0.2f, 1f);
            case Quality.Quality1:
                return Color.red;
            case Quality.Quality2:
                return new Color(0.4f, 0.4f, 0.4f, 1f);
            case Quality.Quality3:
                return new Color(0.7f, 0.7f, 0.7f, 1f);
            case Quality.Quality4:
                return Color.white;
        }
        int i = (int)quality - (int)Quality.Quality5;
        return i >= 0 && i < s_QualityColors.Length ? ColorFromRgba(s_QualityColors[i]) : Color.white;
    }

    public List<InvStat> CalculateStats()
    {
        List<InvStat> stats = new List<InvStat>();
        InventorySampleBaseItem b = GetBaseItem();
        if (b == null || b.stats == null)
            return stats;
        float m = GetStatMultiplier();
        foreach (InvStat s in b.stats)
        {
            if (s == null)
                continue;
            int amount = (int)Math.Round(m * s.amount, MidpointRounding.ToEven);
            if (amount == 0)
                continue;
            InvStat same = null;
            foreach (InvStat o in stats)
                if (o.kind == s.kind && o.mode == s.mode)
                {
                    same = o;
                    break;
                }
            if (same != null)
                same.amount += amount;
            else
                stats.Add(new InvStat {kind = s.kind, mode = s.mode, amount = amount});
        }
        // A stable insertion sort: equal keys keep their order of appearance.
        for (int i = 1; i < stats.Count; ++i)
        {
            InvStat s = stats[i];
            int j = i - 1;
            for (; j >= 0 && InvStat.CompareForDisplay(stats[j], s) > 0; --j)
                stats[j + 1] = stats[j];
            stats[j + 1] = s;
        }
        return stats;
    }
}
