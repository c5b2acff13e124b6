using System;
using System.Collections.Generic;
using VexelEngine;

// A base item of the example inventory: what every generated item of it shares.
[Serializable]
public class InventorySampleBaseItem
{
    public enum Slot
    {
        None,
        Slot1,
        Slot2,
        Slot3,
        Slot4,
        Slot5,
        Slot6,
        Slot7,
        Slot8,
    }

    public string name;
    public string description;
    public List<InvStat> stats = new List<InvStat>();
    public GameObject attachmentPrefab;
    public UISpriteAtlas iconAtlas;
    public string iconSpriteName = "";
    // Only the low 16 bits take part in full item ids.
    public int id16;
    public Slot slot = Slot.None;
    public int minLevel = 1;
    public int maxLevel = 50;
    public Color color = Color.white;

    public static string GetSlotName(Slot slot)
    {
        int s = (int)slot;
        return s >= 0 && s < UIKitTexts.SampleSlotNames.Length ? UIKitTexts.SampleSlotNames[s] : slot.ToString();
    }
}
