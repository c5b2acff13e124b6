// Scripts that keep engine objects in fields, for the unused-asset collection's tests.
namespace ScriptTests
{
    public class Keeper : VexelEngine.MonoBehaviour
    {
        public VexelEngine.Object kept;
    }

    public class KeptAsset : VexelEngine.ScriptableObject
    {
        public VexelEngine.Object kept;
        void OnDisable() { EventLog.Add("KeptAsset.OnDisable"); }
        void OnDisableINTERNAL() { EventLog.Add("KeptAsset.OnDisableINTERNAL"); }
    }
}
