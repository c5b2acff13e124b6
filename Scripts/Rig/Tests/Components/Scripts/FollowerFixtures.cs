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
    }
}
