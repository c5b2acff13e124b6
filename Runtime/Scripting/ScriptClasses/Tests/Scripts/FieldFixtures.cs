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
}
