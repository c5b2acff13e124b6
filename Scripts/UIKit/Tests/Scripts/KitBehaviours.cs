using VexelEngine;

namespace UIKitTests
{
    // A component with a private method that only a named call reaches.
    public class PokeTarget : MonoBehaviour
    {
        public static int pokes;

        void Poke()
        {
            ++pokes;
        }
    }

    // Receives the broadcast "Ping"; the first to hear it destroys the victim at once.
    public class PingReceiver : MonoBehaviour
    {
        public static int pings;
        public static GameObject victim;

        void Ping()
        {
            ++pings;
            if (victim != null)
            {
                GameObject doomed = victim;
                victim = null;
                Object.DestroyImmediate(doomed);
            }
        }
    }
}
