using System.Runtime.InteropServices;

namespace VexelEngine
{
    // What "OnControllerColliderHit" tells its receiver, filled by the engine during a move:
    // the controller, the collider it touched, the point and normal there, and the move's
    // direction and length. push is the script's own; the engine never reads it.
    [StructLayout(LayoutKind.Sequential)]
    public class ControllerColliderHit
    {
#pragma warning disable 0169, 0649
        internal CharacterController m_Controller;
        internal Collider m_Collider;
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal Vector3 m_MoveDirection;
        internal float m_MoveLength;
        internal bool m_Push;
#pragma warning restore 0169, 0649

        public CharacterController controller { get { return m_Controller; } }
        public Collider collider { get { return m_Collider; } }
        public Rigidbody rigidbody { get { return m_Collider != null ? m_Collider.attachedRigidbody : null; } }
        public GameObject gameObject { get { return m_Collider != null ? m_Collider.gameObject : null; } }
        public Transform transform { get { return m_Collider != null ? m_Collider.transform : null; } }
        public Vector3 point { get { return m_Point; } }
        public Vector3 normal { get { return m_Normal; } }
        public Vector3 moveDirection { get { return m_MoveDirection; } }
        public float moveLength { get { return m_MoveLength; } }
        public bool push { get { return m_Push; } set { m_Push = value; } }
    }
}
