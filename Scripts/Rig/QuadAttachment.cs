namespace Rig
{
    // A textured quad placed in its bone's space. Both corner arrays hold four corners as
    // x, y (u, v) pairs: bottom-left, top-left, top-right, bottom-right, on the quad's own
    // axes before its rotation. The loader calls SetCornerUVs and then RefreshCornerOffsets
    // once; nothing recomputes them later.
    public class QuadAttachment : TexturedAttachment
    {
        readonly float[] m_CornerOffsets = new float[8];
        readonly float[] m_CornerUVs = new float[8];

        // Bone-local corner positions.
        public float[] cornerOffsets { get { return m_CornerOffsets; } }
        public float[] cornerUVs { get { return m_CornerUVs; } }
        // The quad centre in bone space, its rotation (degrees) and scale.
        public float localX;
        public float localY;
        public float angle;
        public float scaleX = 1;
        public float scaleY = 1;

        public QuadAttachment(string name) : base(name)
        {
        }

        // (u, v) shows at the top-left corner and (u2, v2) at the bottom-right; a rotated piece
        // is stored in the page turned by 90 degrees.
        public void SetCornerUVs(float u, float v, float u2, float v2, bool rotated)
        {
            float[] uvs = m_CornerUVs;
            if (rotated)
            {
                uvs[0] = u2;
                uvs[1] = v2;
                uvs[2] = u;
                uvs[3] = v2;
                uvs[4] = u;
                uvs[5] = v;
                uvs[6] = u2;
                uvs[7] = v;
            }
            else
            {
                uvs[0] = u;
                uvs[1] = v2;
                uvs[2] = u;
                uvs[3] = v;
                uvs[4] = u2;
                uvs[5] = v;
                uvs[6] = u2;
                uvs[7] = v2;
            }
        }

        // The quad is centred on (localX, localY) over the full source image and covers only
        // the packed piece. A zero source size gives non-finite offsets.
        public void RefreshCornerOffsets()
        {
            float pixelX = width / pieceSourceWidth * scaleX;
            float pixelY = height / pieceSourceHeight * scaleY;
            float left = -width / 2 * scaleX + pieceOffsetX * pixelX;
            float bottom = -height / 2 * scaleY + pieceOffsetY * pixelY;
            float right = left + pieceWidth * pixelX;
            float top = bottom + pieceHeight * pixelY;
            float radians = angle * RigMath.Pi / 180;
            double sinValue, cosValue;
            RigMath.SinCos(radians, out sinValue, out cosValue);
            float cos = (float)cosValue;
            float sin = (float)sinValue;
            float leftCos = left * cos + localX;
            float leftSin = left * sin;
            float bottomCos = bottom * cos + localY;
            float bottomSin = bottom * sin;
            float rightCos = right * cos + localX;
            float rightSin = right * sin;
            float topCos = top * cos + localY;
            float topSin = top * sin;
            float[] offsets = m_CornerOffsets;
            offsets[0] = leftCos - bottomSin;
            offsets[1] = bottomCos + leftSin;
            offsets[2] = leftCos - topSin;
            offsets[3] = topCos + leftSin;
            offsets[4] = rightCos - topSin;
            offsets[5] = topCos + rightSin;
            offsets[6] = rightCos - bottomSin;
            offsets[7] = bottomCos + rightSin;
        }

        // The four corners in world space into the first eight floats of output.
        public void FillWorldVertices(SkelBone bone, float[] output)
        {
            bone.FillWorldPairs(m_CornerOffsets, 8, output);
        }
    }
}
