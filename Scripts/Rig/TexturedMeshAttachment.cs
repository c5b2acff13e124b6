namespace Rig
{
    // What both mesh kinds hold beside their vertices: the texture coordinates, the
    // triangles and the piece's rectangle in the page. The loader calls RefreshMeshUVs once
    // after setting pieceUVs.
    public abstract class TexturedMeshAttachment : TexturedAttachment
    {
        // Page texture coordinates, one u, v pair per vertex.
        public float[] meshUVs;
        // Coordinates across the unrotated piece (0..1), one pair per vertex.
        public float[] pieceUVs;
        // Three vertex indices per triangle.
        public int[] triangleIndices;
        // Pairs of vertex indices along edges; stored only.
        public int[] edgeIndices;
        // Stored only.
        public int hullCount;
        // The piece rectangle in the page, and whether the piece is stored turned.
        public float pieceU;
        public float pieceV;
        public float pieceU2;
        public float pieceV2;
        public bool pieceRotated;

        protected TexturedMeshAttachment(string name) : base(name)
        {
        }

        public void RefreshMeshUVs()
        {
            MapPieceUVs(pieceUVs, ref meshUVs, pieceU, pieceV, pieceU2, pieceV2, pieceRotated);
        }

        // The piece coordinates mapped into the piece's rectangle of the page. meshUVs is
        // replaced only when its length differs from pieceUVs'.
        static void MapPieceUVs(float[] pieceUVs, ref float[] meshUVs, float u, float v, float u2, float v2,
                                bool rotated)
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
    }
}
