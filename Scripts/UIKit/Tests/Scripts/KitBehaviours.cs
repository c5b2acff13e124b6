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

    // Receives the broadcast "Ping"; the first of a pair to hear it destroys the other at
    // once, whichever order the broadcast takes, so only one of them hears it.
    public class PingReceiver : MonoBehaviour
    {
        public static int pings;
        public GameObject partner;

        void Ping()
        {
            ++pings;
            if (partner != null)
                Object.DestroyImmediate(partner);
        }
    }
}
