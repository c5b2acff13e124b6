using VexelEngine;
using static VexelTesting.CaseResults;

namespace RigComponentTests
{
    public static class FollowerFixtures
    {
        static UtilityBoneComponent BoneObject(GameObject holder, string bone)
        {
            UtilityBoneComponent boneObject = holder.AddComponent<UtilityBoneComponent>();
            boneObject.boundBoneName = bone;
            return boneObject;
        }

        // A live object scaled 2 in x, a bone object on itself and two below it.
        static PhysicsFollowerRig MakeLive(Transform parent)
        {
            GameObject live = new GameObject("live");
            live.transform.parent = parent;
            live.transform.position = new Vector3(3, 4, 0);
            live.transform.localScale = new Vector3(2, 1, 1);
            BoneObject(live, "root");
            GameObject hip = new GameObject("hip");
            hip.transform.parent = live.transform;
            BoneObject(hip, "hip");
            GameObject leg = new GameObject("leg");
            leg.transform.parent = hip.transform;
            BoneObject(leg, "leg");
            return live.AddComponent<PhysicsFollowerRig>();
        }

        public static double[] BuildsTheCopy()
        {
            Begin();
            PhysicsFollowerRig rig = MakeLive(null);
            Native.PumpFrame();
            GameObject copy = rig.physicsCopy;
            Add(copy != null && copy != rig.gameObject);
            Add((int)copy.hideFlags);
            Add(copy.transform.parent == null);
            Add(copy.transform.localScale);
            Add(copy.transform.position);
            Add(copy.GetComponent<PhysicsFollowerRig>() == null);
            Add(copy.GetComponentsInChildren<UtilityBoneComponent>(true).Length);
            Add(copy.transform.childCount);
            Add(rig.GetComponentsInChildren<UtilityBoneComponent>(true).Length);
            // No simulated part in the copy: no pairs, and a physics step moves nothing.
            Add(rig.partMap.Count);
            rig.FixedUpdate();

            // A physics step hands each simulated part's local pose to its live bone object.
            Transform simulated = copy.transform.Find("hip");
            Transform mirrored = rig.transform.Find("hip");
            simulated.localPosition = new Vector3(1, 2, 3);
            simulated.localRotation = Quaternion.Euler(0, 0, 90);
            rig.partMap.Add(simulated, mirrored);
            rig.FixedUpdate();
            Add(mirrored.localPosition);
            Add(Quaternion.Angle(mirrored.localRotation, Quaternion.Euler(0, 0, 90)) < 0.01f);

            // Under a parent the copy goes to the hierarchy's root.
            GameObject scene = new GameObject("scene");
            PhysicsFollowerRig nested = MakeLive(scene.transform);
            Native.PumpFrame();
            Add(nested.physicsCopy.transform.parent == scene.transform);

            // The copy goes with the live object.
            Object.Destroy(rig.gameObject);
            Native.PumpFrame();
            Native.PumpFrame();
            Add(copy == null);
            return End();
        }

        static GameObject Part(Transform parent, string bone, bool body)
        {
            GameObject part = new GameObject(bone);
            part.transform.parent = parent;
            BoneObject(part, bone);
            if (body)
                part.AddComponent<Rigidbody2D>();
            return part;
        }

        // A scaled live object over 2D bodies: the root's own body and bone object, two jointed
        // parts with bodies and a third part without one.
        public static double[] Follows2DBodies()
        {
            Begin();
            GameObject live = new GameObject("live 2D");
            live.transform.position = new Vector3(3, 4, 0);
            live.transform.rotation = Quaternion.Euler(0, 0, 30);
            live.transform.localScale = new Vector3(2, 1, 1);
            BoneObject(live, "root");
            Rigidbody2D rootBody = live.AddComponent<Rigidbody2D>();
            GameObject hip = Part(live.transform, "hip", true);
            HingeJoint2D hipJoint = hip.AddComponent<HingeJoint2D>();
            hipJoint.connectedBody = rootBody;
            hipJoint.connectedAnchor = new Vector2(1, 0.5f);
            hip.AddComponent<CircleCollider2D>();
            GameObject leg = Part(hip.transform, "leg", true);
            leg.AddComponent<DistanceJoint2D>().connectedAnchor = new Vector2(-0.25f, 0);
            Part(leg.transform, "foot", false);
            PhysicsFollowerRig rig = live.AddComponent<PhysicsFollowerRig>();
            Native.ClearBodyMoves();
            Native.PumpFrame();

            // The copy's joints carry the anchors doubled; the live object keeps no simulation.
            GameObject copy = rig.physicsCopy;
            Add(copy.transform.localScale.x);
            HingeJoint2D copiedHinge = copy.transform.Find("hip").GetComponent<HingeJoint2D>();
            Add(copiedHinge.connectedAnchor.x);
            Add(copiedHinge.connectedAnchor.y);
            Add(copy.transform.Find("hip/leg").GetComponent<DistanceJoint2D>().connectedAnchor.x);
            Add(live.GetComponentsInChildren<Joint2D>(true).Length);
            Add(live.GetComponentsInChildren<Rigidbody2D>(true).Length);
            Add(live.GetComponentsInChildren<Collider2D>(true).Length);
            Add(copy.GetComponentsInChildren<Joint2D>(true).Length);
            Add(copy.GetComponentsInChildren<Rigidbody2D>(true).Length);
            Add(copy.GetComponentsInChildren<Collider2D>(true).Length);

            // Two pairs: the simulated parts; never the root's own bone object nor the foot.
            Add(rig.partMap.Count);
            Add(rig.partMap.ContainsKey(copy.transform.Find("hip")) &&
                rig.partMap[copy.transform.Find("hip")] == hip.transform);
            Add(rig.partMap.ContainsKey(copy.transform.Find("hip/leg")) &&
                rig.partMap[copy.transform.Find("hip/leg")] == leg.transform);

            // A physics step pulls the copy's body to the live pose.
            Native.ClearBodyMoves();
            rig.FixedUpdate();
            int copyBody = copy.GetComponent<Rigidbody2D>().GetInstanceID();
            Add(Native.BodyMoveCount());
            for (int move = 0; move < 2; ++move)
            {
                Add(Native.BodyMoveField(move, 0));
                Add(Native.BodyMoveField(move, 1) == copyBody);
                Add(System.Math.Round(Native.BodyMoveField(move, 2), 4));
                if (move == 0)
                    Add(Native.BodyMoveField(move, 3));
            }
            Object.Destroy(live);
            Native.PumpFrame();
            return End();
        }
    }
}
