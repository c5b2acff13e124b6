using System.Globalization;
using System.IO;
using System.Text;
using Rig;

namespace RigBenchmarks
{
    // A generated skeleton file of about 1.2 MB (100 bones, 60 slots with a quad and a mesh each,
    // 40 motions of turns and moves on every bone, bezier eases), read by the JSON reader
    // alone and by the whole loader, one pass each call.
    public static class SkeletonTextLoops
    {
        public const int BoneCount = 100;
        public const int SlotCount = 60;
        public const int MotionCount = 40;
        public const int KeyCount = 4;

        // Makes bare attachments: the load measured is the text's, not an atlas's.
        sealed class PlainFactory : IAttachmentFactory
        {
            public QuadAttachment NewQuadAttachment(AttachmentSet set, string name, string path)
            {
                return new QuadAttachment(name);
            }
            public MeshedAttachment NewMeshedAttachment(AttachmentSet set, string name, string path)
            {
                return new MeshedAttachment(name);
            }
            public WeightedMeshAttachment NewWeightedMeshAttachment(AttachmentSet set, string name, string path)
            {
                return new WeightedMeshAttachment(name);
            }
            public HitPolygonAttachment NewHitPolygonAttachment(AttachmentSet set, string name)
            {
                return new HitPolygonAttachment(name);
            }
        }

        static readonly string s_Text = Build();
        static readonly IAttachmentFactory s_Factory = new PlainFactory();

        // The text is ASCII: its length is its size in bytes.
        public static double TextLength() { return s_Text.Length; }

        static string F(float value) { return value.ToString(CultureInfo.InvariantCulture); }

        static string Build()
        {
            StringBuilder t = new StringBuilder(1 << 20);
            t.Append("{\"info\":{\"stamp\":\"bench\",\"revision\":\"1\",\"width\":200,\"height\":300},\"bones\":[");
            for (int b = 0; b < BoneCount; b++)
            {
                t.Append(b == 0 ? "" : ",").Append("{\"name\":\"bone").Append(b).Append('"');
                if (b > 0)
                    t.Append(",\"parent\":\"bone").Append((b - 1) / 2).Append('"');
                t.Append(",\"length\":").Append(10 + b % 7).Append(",\"x\":").Append(F(b % 13 * 1.25f))
                    .Append(",\"y\":").Append(F(-(b % 5) * 0.5f)).Append(",\"turn\":").Append(F(b * 3.5f)).Append('}');
            }
            t.Append("],\"slots\":[");
            for (int s = 0; s < SlotCount; s++)
                t.Append(s == 0 ? "" : ",").Append("{\"name\":\"slot").Append(s).Append("\",\"bone\":\"bone")
                    .Append(s).Append("\",\"tint\":\"ff80c0ff\",\"show\":\"quad").Append(s).Append("\"}");
            t.Append("],\"sets\":{\"base\":{");
            for (int s = 0; s < SlotCount; s++)
            {
                t.Append(s == 0 ? "" : ",").Append("\"slot").Append(s).Append("\":{\"quad").Append(s)
                    .Append("\":{\"x\":1.5,\"y\":-2.25,\"width\":32,\"height\":48},\"mesh").Append(s)
                    .Append("\":{\"kind\":\"mesh\",\"points\":[0,0,10,0,10,10,0,10],\"tris\":[0,1,2,2,3,0],")
                    .Append("\"texcoords\":[0,0,1,0,1,1,0,1],\"hullSize\":4}}");
            }
            t.Append("}},\"events\":{\"step\":{\"intValue\":1}},\"motions\":{");
            for (int m = 0; m < MotionCount; m++)
            {
                t.Append(m == 0 ? "" : ",").Append("\"motion").Append(m).Append("\":{\"bones\":{");
                for (int b = 0; b < BoneCount; b++)
                {
                    t.Append(b == 0 ? "" : ",").Append("\"bone").Append(b).Append("\":{\"turns\":[");
                    for (int k = 0; k < KeyCount; k++)
                        t.Append(k == 0 ? "" : ",").Append("{\"t\":").Append(F(k * 0.25f)).Append(",\"degrees\":")
                            .Append(F((m + b + k) % 90 - 45.5f)).Append(k < KeyCount - 1 ? ",\"ease\":[0.25,0,0.75,1]}" : "}");
                    t.Append("],\"moves\":[");
                    for (int k = 0; k < KeyCount; k++)
                        t.Append(k == 0 ? "" : ",").Append("{\"t\":").Append(F(k * 0.25f)).Append(",\"x\":")
                            .Append(F((b + k) % 11 * 0.5f)).Append(",\"y\":").Append(F((m + k) % 7 * -1.5f)).Append('}');
                    t.Append("]}");
                }
                t.Append("},\"events\":[{\"t\":0.5,\"name\":\"step\"}]}");
            }
            t.Append("}}");
            return t.ToString();
        }

        public static double ReadPass()
        {
            JsonMap root = (JsonMap)JsonText.ReadValue(new StringReader(s_Text));
            return root.Count;
        }

        public static double LoadPass()
        {
            SkeletonFileLoader loader = new SkeletonFileLoader(s_Factory);
            SkelSetup setup = loader.LoadFromReader(new StringReader(s_Text));
            return setup.animations.Count;
        }
    }
}
