using System.Collections.Generic;
using VexelEngine;

namespace PhysicsBindingTests
{
    public static class WheelFixtures
    {
        // A wheel on the owner (which has a body): its settings read back, a ground hit before
        // any step, the hit's accessors and the calls on a destroyed or missing wheel.
        public static string[] Build(GameObject owner)
        {
            WheelCollider wheel = owner.AddComponent<WheelCollider>();
            wheel.radius = 0.4f;
            wheel.suspensionDistance = 0.3f;
            JointSpring spring = new JointSpring();
            spring.spring = 100.0f;
            spring.damper = 10.0f;
            wheel.suspensionSpring = spring;
            wheel.mass = 0.0f;
            WheelFrictionCurve curve = wheel.forwardFriction;
            curve.stiffnessFactor = 2.0f;
            wheel.forwardFriction = curve;
            wheel.center = new Vector3(0, 0.1f, 0);
            wheel.steerAngle = 30.0f;
            wheel.motorTorque = 100.0f;
            wheel.brakeTorque = 5.0f;
            List<string> lines = new List<string>();
            lines.Add("settings: " + wheel.radius + " " + wheel.suspensionDistance + " " +
                      wheel.suspensionSpring.spring + " " + wheel.suspensionSpring.damper + " " + wheel.mass + " " +
                      wheel.forwardFriction.stiffnessFactor + " " + wheel.sidewaysFriction.extremumValue + " " +
                      wheel.center);
            lines.Add("kit: " + wheel.steerAngle.ToString("F4") + " " + wheel.motorTorque + " " + wheel.brakeTorque +
                      " " + wheel.rpm + " " + wheel.isGrounded);
            WheelGroundHit hit = new WheelGroundHit();
            hit.force = 7.0f;
            bool found = wheel.GetGroundHit(out hit);
            lines.Add("no contact: " + found + " force " + hit.force);
            hit.forwardSlip = 0.25f;
            lines.Add("forwardSlip " + hit.forwardSlip + " force " + hit.force);
            // A plain wheel for the steps that follow.
            wheel.mass = 1.0f;
            wheel.motorTorque = 0.0f;
            wheel.steerAngle = 0.0f;
            return lines.ToArray();
        }

        // After steps on the ground: what the wheel stands on, then the calls that raise.
        public static string[] Ground(GameObject owner)
        {
            WheelCollider wheel = owner.GetComponent<WheelCollider>();
            List<string> lines = new List<string>();
            WheelGroundHit hit;
            bool found = wheel.GetGroundHit(out hit);
            lines.Add("ground: " + found + " " + wheel.isGrounded + " " +
                      (hit.collider != null ? hit.collider.gameObject.name : "none") + " normal y " +
                      hit.normal.y.ToString("F1") + " force positive " + (hit.force > 0));
            Object.DestroyImmediate(wheel);
            try
            {
                lines.Add("radius: " + wheel.radius);
            }
            catch (System.NullReferenceException)
            {
                lines.Add("radius: NullReferenceException");
            }
            try
            {
                WheelCollider none = null;
                lines.Add("null rpm: " + none.rpm);
            }
            catch (System.NullReferenceException)
            {
                lines.Add("null rpm: NullReferenceException");
            }
            return lines.ToArray();
        }
    }
}
