using System;
using VexelEngine;

// Script classes that component lookup, object search and scriptable-object creation find.
namespace ScriptTests
{
    public interface IProbe
    {
    }

    public class BaseProbe : MonoBehaviour
    {
    }

    public class DerivedProbe : BaseProbe, IProbe
    {
    }

    public class UnusedProbe : MonoBehaviour
    {
    }

    public class Item : ScriptableObject
    {
        void Awake() { EventLog.Add("Item.Awake"); }
        void OnEnable() { EventLog.Add("Item.OnEnable"); }
    }

    // Logs its game object's name when disabled.
    public class Disabler : MonoBehaviour
    {
        void OnDisable() { EventLog.Add(Native.NameOf(this) + ".OnDisable"); }
    }

    public static class Lookup
    {
        public static string GetComponentOfNull(Component component)
        {
            try { component.GetComponent((Type)null); return "no exception"; }
            catch (ArgumentException e) { return e.GetType().Name + ": " + e.Message; }
        }

        public static bool NewItemIsAlive()
        {
            Item item = new Item();
            return item != null;
        }
    }
}
