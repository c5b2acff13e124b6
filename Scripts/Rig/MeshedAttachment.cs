namespace Rig
{
    // A textured triangle mesh bound to its slot's bone. The loader calls RefreshMeshUVs once
    // after setting pieceUVs.
    public class MeshedAttachment : Attachment
    {
        // Bone-local x, y pairs, one per vertex.
        public float[] meshVertices;
        // Page texture coordinates, one u, v pair per vertex.
        public float[] meshUVs;
        // Coordinates across the unrotated piece (0..1), one pair per vertex.
        public float[] pieceUVs;
        // Three vertex indices per triangle.
        public int[] triangleIndices;
        public string assetPath;
        // As for quads.
        public object drawHandle;
        // Pairs of vertex indices along edges; stored only.
        public int[] edgeIndices;
        // As for quads; stored only.
        public float pieceOffsetX;
        public float pieceOffsetY;
        public float pieceWidth;
        public float pieceHeight;
        public float pieceSourceWidth;
        public float pieceSourceHeight;
        public float tintR = 1;
        public float tintG = 1;
        public float tintB = 1;
        public float tintA = 1;
        // Stored only.
        public int hullCount;
        // The piece rectangle in the page, and whether the piece is stored turned.
        public float pieceU;
        public float pieceV;
        public float pieceU2;
        public float pieceV2;
        public bool pieceRotated;
        // The authored size; stored only.
        public float width;
        public float height;

        public MeshedAttachment(string name) : base(name)
        {
        }

        public void RefreshMeshUVs()
        {
            MapPieceUVs(pieceUVs, ref meshUVs, pieceU, pieceV, pieceU2, pieceV2, pieceRotated);
        }

        // Both mesh kinds: the piece coordinates mapped into the piece's rectangle of the
        // page. meshUVs is replaced only when its length differs from pieceUVs'.
        internal static void MapPieceUVs(float[] pieceUVs, ref float[] meshUVs, float u, float v, float u2,
                                         float v2, bool rotated)
        {
            float width = u2 - u;
            float height = v2 - v;
            if (meshUVs == null || meshUVs.Length != pieceUVs.Length)
                meshUVs = new float[pieceUVs.Length];
            for (int i = 0; i + 1 < pieceUVs.Length; i += 2)
            {
                float pieceU = pieceUVs[i];
                float pieceV = pieceUVs[i + 1];
                if (rotated)
                {
                    meshUVs[i] = u + pieceV * width;
                    meshUVs[i + 1] = v + height - pieceU * height;
                }
                else
                {
                    meshUVs[i] = u + pieceU * width;
                    meshUVs[i + 1] = v + pieceV * height;
                }
            }
        }

        // The vertices in world space, with the skeleton position; output is as long as
        // meshVertices. The slot's deform replaces all bone-local positions, and only when
        // it is complete.
        public void FillWorldVertices(SkelSlot slot, float[] output)
        {
            float[] vertices = meshVertices;
            int count = vertices.Length;
            if (slot.deformCount == count)
                vertices = slot.deformVertices;
            slot.bone.FillWorldPairs(vertices, count, output);
        }
    }
}
