using System;

// The four monster slots of one wave, built from a whole table line (field 0 is the wave's
// key; slot i takes its hit points from field 2i+1 and its reward from field 2i+2).
public class MonsterWaveAtt
{
    public const int SlotCount = 4;
    public const int FieldCount = 1 + 2 * SlotCount;

    MonsterAtt[] slots;

    // The last slot whose monster has more than one hit point; 0 when none has.
    public int lastUsedSlot { get; set; }

    public MonsterWaveAtt()
    {
        slots = new MonsterAtt[SlotCount];
        for (int i = 0; i < SlotCount; ++i)
            slots[i] = new MonsterAtt();
    }

    // The fields must be at least FieldCount long and hold integers of 0 or more (GameTables
    // checks the count before it builds a wave); a bad field raises the parse error.
    public MonsterWaveAtt(string[] fields)
    {
        slots = new MonsterAtt[SlotCount];
        lastUsedSlot = 0;
        for (int i = 0; i < SlotCount; ++i)
        {
            slots[i] = new MonsterAtt(GameTables.CountField(fields, 2 * i + 1), GameTables.CountField(fields, 2 * i + 2));
            if (slots[i].hitPoints > 1)
                lastUsedSlot = i;
        }
    }

    // Slot 0 to 3; any other index raises IndexOutOfRangeException.
    public MonsterAtt GetSlot(int index)
    {
        if (index < 0 || index >= SlotCount)
            throw new IndexOutOfRangeException("wave slot " + index + " is outside 0 to " + (SlotCount - 1));
        return slots[index];
    }
}
