using System;
using VexelEngine;

namespace BindingTests
{
    public static class SkinnedMeshes
    {
        // Touches the bound calls, each outcome separated by "|"; the bones setter gets a list
        // to build, so a raise there must leave none behind.
        public static string Touch(SkinnedMeshRenderer renderer, Transform bone)
        {
            return Outcomes.Of(() => renderer.bones = new Transform[] { bone, null, bone }) + "|" +
                   Outcomes.Of(() => renderer.quality = 2) + "|" + Outcomes.Of(() => renderer.BakeMesh(new Mesh())) +
                   "|" + Outcomes.Of(() => renderer.GetBlendShapeWeight(0));
        }

        static string NameOf(VexelEngine.Object o)
        {
            return o == null ? "null" : o.name;
        }

        // Mesh, quality, off-screen flag, root bone and bones read back as set; null bones and a
        // null list.
        public static string Accessors(SkinnedMeshRenderer renderer, Mesh mesh, Transform a, Transform b)
        {
            renderer.sharedMesh = mesh;
            renderer.quality = 7;
            renderer.updateWhenOffscreen = true;
            renderer.rootBone = a;
            renderer.bones = new Transform[] { b, null, a };
            Transform[] bones = renderer.bones;
            string text = NameOf(renderer.sharedMesh) + " " + renderer.quality + " " + renderer.updateWhenOffscreen +
                          " " + NameOf(renderer.rootBone) + " " + bones.Length + " " + NameOf(bones[0]) + " " +
                          NameOf(bones[1]) + " " + NameOf(bones[2]);
            renderer.updateWhenOffscreen = false;
            renderer.rootBone = null;
            renderer.bones = null;
            renderer.sharedMesh = null;
            text += " " + renderer.updateWhenOffscreen + " " + NameOf(renderer.rootBone) + " " + renderer.bones.Length +
                    " " + NameOf(renderer.sharedMesh);
            return text;
        }

        public static void SetRootBone(SkinnedMeshRenderer renderer, Transform bone)
        {
            renderer.rootBone = bone;
        }

        public static string RootBoneAndBones(SkinnedMeshRenderer renderer)
        {
            Transform[] bones = renderer.bones;
            return NameOf(renderer.rootBone) + " " + bones.Length + " " + (bones.Length > 0 ? NameOf(bones[0]) : "-");
        }

        // Weights within and beyond the mesh's channels.
        public static string Weights(SkinnedMeshRenderer renderer)
        {
            renderer.SetBlendShapeWeight(1, 40.5f);
            renderer.SetBlendShapeWeight(5, 50);
            renderer.SetBlendShapeWeight(-1, 50);
            return renderer.GetBlendShapeWeight(1) + " " + renderer.GetBlendShapeWeight(0) + " " +
                   renderer.GetBlendShapeWeight(5) + " " + renderer.GetBlendShapeWeight(-1);
        }

        // Bounds set by hand read back while the renderer does not skin off-screen.
        public static string LocalBounds(SkinnedMeshRenderer renderer)
        {
            renderer.localBounds = new Bounds(new Vector3(1, 2, 3), new Vector3(4, 6, 8));
            Bounds bounds = renderer.localBounds;
            return bounds.center.x + " " + bounds.center.y + " " + bounds.center.z + " " + bounds.extents.x + " " +
                   bounds.extents.y + " " + bounds.extents.z;
        }

        // The current shape into a new mesh; a null mesh raises.
        public static string Bake(SkinnedMeshRenderer renderer)
        {
            Mesh baked = new Mesh();
            renderer.BakeMesh(baked);
            Vector3[] vertices = baked.vertices;
            return vertices.Length + " " + vertices[1].x + " " + vertices[1].z + " " + baked.boneWeights.Length + " " +
                   Outcomes.Of(() => renderer.BakeMesh(null));
        }
    }
}
