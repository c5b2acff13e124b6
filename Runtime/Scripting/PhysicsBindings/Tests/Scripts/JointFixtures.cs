using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using VexelEngine;

namespace PhysicsBindingTests
{
    // The joints' script API over joints the native test builds. Each case is one text
    // "<case>: <result>".
    public static class JointFixtures
    {
        static List<string> s_Lines;
        public static object s_Sink;

        static void Line(string name, object value) { s_Lines.Add(name + ": " + value); }

        // The exception's type and its message in brackets, or "ok".
        static string Outcome(Action action)
        {
            try
            {
                action();
                return "ok";
            }
            catch (Exception exception)
            {
                return exception.GetType().Name + "[" + exception.Message + "]";
            }
        }

        static string F(float value) { return value.ToString("F2"); }

        // A motor whose free-spin slot is written as a whole int.
        [StructLayout(LayoutKind.Explicit)]
        struct MotorOverlay
        {
            [FieldOffset(0)] public JointMotor motor;
            [FieldOffset(8)] public int slot;
        }

        public static void SetMotorSlot(HingeJoint hinge, int slot)
        {
            MotorOverlay overlay = new MotorOverlay();
            overlay.motor.targetVelocity = 90;
            overlay.motor.force = 5;
            overlay.slot = slot;
            hinge.motor = overlay.motor;
        }

        public static string[] Values(HingeJoint hinge, CharacterJoint character, ConfigurableJoint configurable)
        {
            s_Lines = new List<string>();
            JointLimits limits = new JointLimits();
            limits.min = -10;
            limits.minBounce = 0.25f;
            limits.max = 20;
            limits.maxBounce = 0.5f;
            hinge.limits = limits;
            JointLimits back = hinge.limits;
            Line("limits", F(back.min) + " " + F(back.minBounce) + " " + F(back.max) + " " + F(back.maxBounce));
            SoftJointLimit soft = new SoftJointLimit();
            soft.bounciness = 0.3f;
            Line("second bounciness", F(soft.bouncyness));
            soft.bouncyness = 0.7f;
            Line("first bounciness", F(soft.bounciness));
            soft.limit = 30;
            soft.spring = 2;
            soft.damper = 3;
            character.swing1Limit = soft;
            SoftJointLimit swing = character.swing1Limit;
            Line("swing1Limit", F(swing.limit) + " " + F(swing.bounciness) + " " + F(swing.spring) + " " + F(swing.damper));
            JointDrive drive = new JointDrive();
            drive.mode = JointDriveMode.Velocity;
            drive.positionSpring = 4;
            drive.positionDamper = 5;
            drive.maximumForce = 6;
            configurable.slerpDrive = drive;
            JointDrive driven = configurable.slerpDrive;
            Line("slerpDrive", driven.mode + " " + F(driven.positionSpring) + " " + F(driven.positionDamper) + " " + F(driven.maximumForce));
            configurable.angularZMotion = ConfigurableJointMotion.Limited;
            Line("angularZMotion", configurable.angularZMotion);
            configurable.rotationDriveMode = RotationDriveMode.Slerp;
            Line("rotationDriveMode", configurable.rotationDriveMode);
            configurable.projectionAngle = 12;
            Line("projectionAngle", F(configurable.projectionAngle));
            JointSpring spring = new JointSpring();
            spring.targetPosition = 45;
            hinge.spring = spring;
            Line("spring", F(hinge.spring.targetPosition));
            return s_Lines.ToArray();
        }

        public static string[] Inactive(HingeJoint hinge, CharacterJoint character)
        {
            s_Lines = new List<string>();
            Line("angle and velocity", F(hinge.angle) + " " + F(hinge.velocity));
            Quaternion before = character.targetRotation;
            character.targetRotation = new Quaternion(0, 1, 0, 0);
            Line("targetRotation kept", character.targetRotation == before);
            return s_Lines.ToArray();
        }

        public static void Connect(Joint joint, Rigidbody body) { joint.connectedBody = body; }

        public static string[] ConnectedAnchor(Joint joint)
        {
            s_Lines = new List<string>();
            joint.connectedAnchor = new Vector3(5, 5, 5);
            Line("connectedAnchor", joint.connectedAnchor);
            return s_Lines.ToArray();
        }

        // One frame of a behaviour that carries kinematic bodies along and writes each joint's
        // connected anchor again.
        public static void MoveAndAnchor(Rigidbody[] carriers, Joint[] joints, int frame)
        {
            for (int i = 0; i < carriers.Length; ++i)
            {
                Rigidbody carrier = carriers[i];
                carrier.MovePosition(carrier.position + new Vector3(0, 0, 0.005f));
                carrier.MoveRotation(Quaternion.AngleAxis(frame, new Vector3(0, 1, 0)));
                joints[i].connectedAnchor = new Vector3(0, -0.5f, 0);
            }
        }

        public static string[] BadReceivers(string which, HingeJoint hinge, SpringJoint spring,
                                            ConfigurableJoint configurable)
        {
            s_Lines = new List<string>();
            Line(which + " breakForce", Outcome(() => { s_Sink = hinge.breakForce; }));
            Line(which + " set breakForce", Outcome(() => { hinge.breakForce = 5; }));
            Line(which + " angle", Outcome(() => { s_Sink = hinge.angle; }));
            Line(which + " motor", Outcome(() => { s_Sink = hinge.motor; }));
            Line(which + " connectedBody", Outcome(() => { s_Sink = hinge.connectedBody; }));
            Line(which + " spring", Outcome(() => { s_Sink = spring.spring; }));
            Line(which + " projectionAngle", Outcome(() => { s_Sink = configurable.projectionAngle; }));
            Line(which + " set xDrive", Outcome(() => { configurable.xDrive = new JointDrive(); }));
            return s_Lines.ToArray();
        }
    }
}
