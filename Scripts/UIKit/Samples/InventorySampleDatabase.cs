using System.Collections.Generic;
using VexelEngine;

// A list of base items under one database id. A full item id is the database id in the
// high half and the item's id16 in the low 16 bits.
public class InventorySampleDatabase : MonoBehaviour
{
    static InventorySampleDatabase[] s_All = new InventorySampleDatabase[0];
    // Set by every enable and disable: the next GetAllDatabases searches again.
    static bool s_Stale = true;

    public List<InventorySampleBaseItem> items = new List<InventorySampleBaseItem>();
    public int databaseID;

    void OnEnable()
    {
        s_Stale = true;
    }

    void OnDisable()
    {
        s_Stale = true;
    }

    public static InventorySampleDatabase[] GetAllDatabases()
    {
        if (s_Stale)
        {
            s_Stale = false;
            s_All = Object.FindObjectsOfType(typeof(InventorySampleDatabase)) as InventorySampleDatabase[];
            if (s_All == null)
                s_All = new InventorySampleDatabase[0];
        }
        return s_All;
    }

    public InventorySampleBaseItem GetItem(int id16)
    {
        foreach (InventorySampleBaseItem item in items)
            if (item != null && item.id16 == id16)
                return item;
        return null;
    }

    public static InventorySampleDatabase GetDatabase(int databaseId)
    {
        foreach (InventorySampleDatabase db in GetAllDatabases())
            if (db != null && db.databaseID == databaseId)
                return db;
        return null;
    }

    public static InventorySampleBaseItem FindByID(int id)
    {
        // An arithmetic shift: a negative database id stays negative.
        InventorySampleDatabase db = GetDatabase(id >> 16);
        return db != null ? db.GetItem(id & 0xFFFF) : null;
    }

    public static InventorySampleBaseItem FindByName(string name)
    {
        foreach (InventorySampleDatabase db in GetAllDatabases())
        {
            if (db == null)
                continue;
            foreach (InventorySampleBaseItem item in db.items)
                if (item != null && item.name == name)
                    return item;
        }
        return null;
    }

    public static int FindItemID(InventorySampleBaseItem item)
    {
        if (item == null)
            return -1;
        foreach (InventorySampleDatabase db in GetAllDatabases())
            if (db != null && db.items.Contains(item))
                return (db.databaseID << 16) | (item.id16 & 0xFFFF);
        return -1;
    }
}
