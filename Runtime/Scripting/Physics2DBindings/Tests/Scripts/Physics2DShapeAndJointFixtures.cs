using System;
using System.Collections.Generic;
using VexelEngine;

namespace Physics2DBindingTests
{
    // Edge and polygon colliders edited from scripts. The native test gives the game object
    // Edge an edge collider after its reset, Bare one that never had points, and Poly a
    // polygon collider on the ground body. Each case is one text "<case>: <result>".
    public static class ShapeFixtures
    {
        static List<string> s_Lines;

        static void Line(string name, object value) { s_Lines.Add(name + ": " + value); }

        // A case whose evaluation may throw: the exception's type and message are the result.
        static void Try(string name, Func<object> value)
        {
            try
            {
                Line(name, value());
            }
            catch (Exception exception)
            {
                Line(name, exception.GetType().Name + " " + exception.Message);
            }
        }

        static string P(Vector2 v) { return "(" + v.x.ToString("F2") + ", " + v.y.ToString("F2") + ")"; }

        static string Points(Vector2[] points)
        {
            if (points == null)
                return "null";
            List<string> texts = new List<string>();
            foreach (Vector2 point in points)
                texts.Add(P(point));
            return "[" + string.Join(" ", texts.ToArray()) + "]";
        }

        static string Paths(PolygonCollider2D polygon)
        {
            return polygon.pathCount + " " + polygon.GetTotalPointCount();
        }

        public static string[] Shapes()
        {
            s_Lines = new List<string>();
            EdgeCollider2D edge = GameObject.Find("Edge").GetComponent<EdgeCollider2D>();
            Line("edge after reset", edge.pointCount + " " + edge.edgeCount + " " + Points(edge.points));
            edge.points = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1) };
            Line("edge three points", edge.pointCount + " " + edge.edgeCount + " " + edge.shapeCount + " " +
                                          Points(edge.points));
            edge.points = new[] { new Vector2(5, 5) };
            Line("edge one point", edge.pointCount);
            edge.points = null;
            Line("edge null", edge.pointCount);
            edge.Reset();
            Line("edge Reset", Points(edge.points));
            EdgeCollider2D bare = GameObject.Find("Bare").GetComponent<EdgeCollider2D>();
            Line("edge without points", bare.pointCount + " " + bare.edgeCount + " " + Points(bare.points));

            PolygonCollider2D polygon = GameObject.Find("Poly").GetComponent<PolygonCollider2D>();
            polygon.CreatePrimitive(3);
            Line("CreatePrimitive 3", Paths(polygon) + " " + Points(polygon.points));
            polygon.CreatePrimitive(2);
            Line("CreatePrimitive 2", Paths(polygon));
            polygon.CreatePrimitive(5, new Vector2(1, 0));
            Line("CreatePrimitive 5 scale (1, 0)", Paths(polygon));
            polygon.CreatePrimitive(1000000000);
            Line("CreatePrimitive 10^9", Paths(polygon));
            polygon.CreatePrimitive(4, new Vector2(2, 1), new Vector2(1, 1));
            Line("CreatePrimitive 4 scaled and moved", Paths(polygon) + " " + P(polygon.GetPath(0)[0]));
            Try("GetPath -1", () => polygon.GetPath(-1));
            Try("GetPath pathCount", () => polygon.GetPath(polygon.pathCount));
            Try("SetPath -1", () => { polygon.SetPath(-1, new Vector2[3]); return "ok"; });
            polygon.SetPath(3, new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1) });
            Line("SetPath 3 of 1", Paths(polygon));
            Try("pathCount -1", () => { polygon.pathCount = -1; return "ok"; });
            Line("after pathCount -1", Paths(polygon));
            polygon.pathCount = 0;
            Line("no paths", Paths(polygon) + " " + Points(polygon.points) + " " + polygon.shapeCount);
            polygon.SetPath(0, new[] { new Vector2(0, 0), new Vector2(2, 0), new Vector2(0, 2) });
            Line("SetPath 0 without paths", Paths(polygon) + " " + polygon.shapeCount + " " +
                                                polygon.OverlapPoint(new Vector2(100.5f, 0.5f)));
            polygon.pathCount = 3;
            Line("pathCount 3", Paths(polygon) + " " + polygon.GetPath(2).Length);
            polygon.points = new[] { new Vector2(-1, -1), new Vector2(-1, 1), new Vector2(1, 1), new Vector2(1, -1) };
            Line("points set", Paths(polygon) + " " + Points(polygon.GetPath(0)));
            polygon.points = null;
            Line("points null", Paths(polygon));
            Line("attachedRigidbody on the ground", polygon.attachedRigidbody == null ? "null" : "set");
            return s_Lines.ToArray();
        }
    }

    // 2D joints driven from scripts. The native test puts a Rigidbody2D and one joint on each
    // of Hinge, Slider, Wheel, Spring and Distance (a disabled hinge also on Idle), and a
    // Rigidbody2D on Other.
    public static class JointFixtures
    {
        static List<string> s_Lines;

        static void Line(string name, object value) { s_Lines.Add(name + ": " + value); }

        static string V(Vector2 v) { return "(" + v.x.ToString("F1") + ", " + v.y.ToString("F1") + ")"; }

        static string Name(Component component) { return component != null ? component.gameObject.name : "null"; }

        static T Find<T>(string name) where T : Component { return GameObject.Find(name).GetComponent<T>(); }

        public static string[] Settings()
        {
            s_Lines = new List<string>();
            Rigidbody2D other = Find<Rigidbody2D>("Other");

            HingeJoint2D hinge = Find<HingeJoint2D>("Hinge");
            hinge.connectedBody = other;
            string connected = Name(hinge.connectedBody);
            hinge.connectedBody = null;
            Line("connectedBody", connected + " " + Name(hinge.connectedBody));
            hinge.collideConnected = true;
            Line("collideConnected", hinge.collideConnected);
            hinge.anchor = new Vector2(0, 1);
            hinge.connectedAnchor = new Vector2(0, 1);
            // Sideways: the pivot above the centre holds the body and turns it.
            hinge.GetComponent<Rigidbody2D>().velocity = new Vector2(5, 0);
            Line("anchors", V(hinge.anchor) + " " + V(hinge.connectedAnchor));

            JointMotor2D motor = new JointMotor2D();
            motor.motorSpeed = 90;
            motor.maximumMotorForce = 50;
            bool before = hinge.useMotor;
            hinge.motor = motor;
            Line("hinge motor", before + " " + hinge.motor.motorSpeed + " " + hinge.motor.maximumMotorForce + " " +
                                    hinge.useMotor);
            JointAngleLimits2D angles = new JointAngleLimits2D();
            angles.lowerAngle = -30;
            angles.upperAngle = 45;
            hinge.limits = angles;
            Line("hinge limits", hinge.limits.lowerAngle + " " + hinge.limits.upperAngle + " " + hinge.useLimits);
            hinge.useMotor = false;
            hinge.useLimits = false;
            Line("hinge switches off", hinge.useMotor + " " + hinge.useLimits + " " + hinge.limitState + " " +
                                           hinge.referenceAngle);

            HingeJoint2D idle = Find<HingeJoint2D>("Idle");
            Line("disabled hinge", idle.jointAngle + " " + idle.jointSpeed + " " + V(idle.GetReactionForce(0.02f)) +
                                       " " + idle.GetReactionTorque(0.02f) + " " + idle.GetMotorTorque(0.02f));

            SliderJoint2D slider = Find<SliderJoint2D>("Slider");
            slider.angle = 30;
            JointTranslationLimits2D travel = new JointTranslationLimits2D();
            travel.lowerTranslation = -1;
            travel.upperTranslation = 2;
            slider.limits = travel;
            motor.motorSpeed = 3;
            slider.motor = motor;
            Line("slider", slider.angle + " " + slider.limits.lowerTranslation + " " + slider.limits.upperTranslation +
                               " " + slider.useLimits + " " + slider.motor.motorSpeed + " " + slider.useMotor);
            Line("slider read-outs", slider.referenceAngle + " " + slider.GetMotorForce(0));
            slider.useMotor = false;
            slider.useLimits = false;
            Line("slider switches off", slider.useMotor + " " + slider.useLimits + " " + slider.limitState);

            WheelJoint2D wheel = Find<WheelJoint2D>("Wheel");
            JointSuspension2D suspension = new JointSuspension2D();
            suspension.dampingRatio = 0.5f;
            suspension.frequency = 3;
            suspension.angle = 60;
            wheel.suspension = suspension;
            motor.motorSpeed = -45;
            wheel.motor = motor;
            wheel.useMotor = false;
            Line("wheel", wheel.suspension.dampingRatio + " " + wheel.suspension.frequency + " " +
                              wheel.suspension.angle + " " + wheel.motor.motorSpeed + " " + wheel.useMotor + " " +
                              wheel.GetMotorTorque(0));

            SpringJoint2D spring = Find<SpringJoint2D>("Spring");
            spring.distance = 2;
            spring.dampingRatio = 0.5f;
            spring.frequency = 3;
            Line("spring", spring.distance + " " + spring.dampingRatio + " " + spring.frequency + " " +
                               V(spring.GetReactionForce(0)) + " " + spring.GetReactionTorque(0));

            DistanceJoint2D distance = Find<DistanceJoint2D>("Distance");
            distance.distance = 4;
            distance.maxDistanceOnly = true;
            Line("distance", distance.distance + " " + distance.maxDistanceOnly + " " +
                                 V(distance.GetReactionForce(0)) + " " + distance.GetReactionTorque(0));
            return s_Lines.ToArray();
        }

        // After the native test has stepped the world once.
        public static string[] AfterStep()
        {
            s_Lines = new List<string>();
            HingeJoint2D hinge = Find<HingeJoint2D>("Hinge");
            Vector2 force = hinge.GetReactionForce(0.02f);
            Line("hinge pulls", (force.magnitude > 1) + " " + (Math.Abs(hinge.jointAngle) > 0.1f) + " " +
                                    (Math.Abs(hinge.jointSpeed) > 1));
            hinge.enabled = false;
            Line("hinge disabled", hinge.jointAngle + " " + V(hinge.GetReactionForce(0.02f)));
            SpringJoint2D spring = Find<SpringJoint2D>("Spring");
            Line("spring pulls", spring.GetReactionForce(0.02f).magnitude > 0);
            SliderJoint2D slider = Find<SliderJoint2D>("Slider");
            WheelJoint2D wheel = Find<WheelJoint2D>("Wheel");
            float[] readOuts = { slider.jointTranslation, slider.jointSpeed, wheel.jointTranslation, wheel.jointSpeed };
            int finite = 0;
            foreach (float value in readOuts)
                finite += float.IsNaN(value) || float.IsInfinity(value) ? 0 : 1;
            Line("slider and wheel read-outs", finite);
            return s_Lines.ToArray();
        }
    }
}
