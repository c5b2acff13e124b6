using System.Collections.Generic;
using VexelEngine;

namespace PhysicsBindingTests
{
    // Writes what each OnControllerColliderHit shows of its ControllerColliderHit.
    public class ControllerHitListener : MonoBehaviour
    {
        public static List<string> s_Lines = new List<string>();

        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            s_Lines.Add("hit " + hit.collider.gameObject.name + ": normal y " + hit.normal.y.ToString("F1") +
                        ", point y " + hit.point.y.ToString("F1") + ", length " + hit.moveLength.ToString("F1") +
                        ", direction y " + hit.moveDirection.y.ToString("F1") + ", push " + hit.push +
                        ", controller " + (hit.controller == GetComponent<CharacterController>()) +
                        ", rigidbody " + (hit.rigidbody == null) + ", transform " + hit.transform.gameObject.name +
                        ", gameObject " + hit.gameObject.name);
            hit.push = true;
            s_Lines.Add("push set: " + hit.push);
        }
    }

    public static class ControllerFixtures
    {
        // A controller on the owner, its settings read back, a listener, and a fall onto the
        // ground below.
        public static string[] Drive(GameObject owner)
        {
            ControllerHitListener.s_Lines.Clear();
            CharacterController controller = owner.AddComponent<CharacterController>();
            owner.AddComponent<ControllerHitListener>();
            controller.radius = 0.3f;
            controller.height = 2.0f;
            controller.center = new Vector3(0, 1, 0);
            controller.slopeLimit = 50.0f;
            controller.stepOffset = 0.25f;
            controller.detectCollisions = true;
            List<string> lines = new List<string>();
            lines.Add("settings: " + controller.radius + " " + controller.height + " " + controller.center + " " +
                      controller.slopeLimit + " " + controller.stepOffset + " " + controller.detectCollisions);
            CollisionFlags flags = controller.Move(new Vector3(0, -2, 0));
            lines.Add("flags: " + flags + " " + controller.collisionFlags + " grounded " + controller.isGrounded);
            lines.AddRange(ControllerHitListener.s_Lines);
            lines.Add("simple move grounded: " + controller.SimpleMove(new Vector3(1, 0, 0)));
            lines.Add("velocity x positive: " + (controller.velocity.x > 0));
            Object.DestroyImmediate(controller);
            try
            {
                lines.Add("radius: " + controller.radius);
            }
            catch (System.NullReferenceException)
            {
                lines.Add("radius: NullReferenceException");
            }
            try
            {
                CharacterController none = null;
                lines.Add("null stepOffset: " + none.stepOffset);
            }
            catch (System.NullReferenceException)
            {
                lines.Add("null stepOffset: NullReferenceException");
            }
            return lines.ToArray();
        }
    }
}
