// A behaviour with script fields, for the transfer of behaviours with their fields.
namespace ScriptTests
{
    public class Spawner : VexelEngine.MonoBehaviour
    {
        public int count;
        public string label;
        public Spawner partner;

        public void Fill(int newCount, string newLabel)
        {
            count = newCount;
            label = newLabel;
            partner = this;
        }
    }

    [System.Serializable]
    public class Unit
    {
        public Spawner partner;
    }

    // References at the top level, inside a nested class and in an array.
    public class Squad : VexelEngine.MonoBehaviour
    {
        public Spawner leader;
        public Unit member = new Unit();
        public Spawner[] reserves;

        public void Fill(Spawner spawner)
        {
            leader = spawner;
            member.partner = spawner;
            reserves = new[] { spawner, spawner };
        }
    }
}
