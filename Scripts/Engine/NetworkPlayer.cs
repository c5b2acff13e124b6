using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A player of a networked game by its ID; -1 is no player.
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

        internal NetworkPlayer(int playerID)
        {
            index = playerID;
        }

        internal static NetworkPlayer unassigned
        {
            get { return new NetworkPlayer(-1); }
        }

        public override int GetHashCode()
        {
            return index;
        }

        public override bool Equals(object other)
        {
            return other is NetworkPlayer && ((NetworkPlayer)other).index == index;
        }

        public static bool operator ==(NetworkPlayer lhs, NetworkPlayer rhs)
        {
            return lhs.index == rhs.index;
        }

        public static bool operator !=(NetworkPlayer lhs, NetworkPlayer rhs)
        {
            return lhs.index != rhs.index;
        }

        public override string ToString()
        {
            return index.ToString();
        }
    }
}
