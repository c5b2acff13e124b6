using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A player of a networked game by its index.
    [StructLayout(LayoutKind.Sequential)]
    public struct NetworkPlayer
    {
        internal int index;

        // A player is known only by the index the network layer gave it, never by an address
        // and a port: the result refers to player 0.
        public NetworkPlayer(int address, int port)
        {
            Debug.LogError("A NetworkPlayer cannot be made from an address and a port; it refers to player 0.");
            index = 0;
        }

        public override int GetHashCode()
        {
            return index;
        }
    }
}
