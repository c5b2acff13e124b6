namespace Rig
{
    // What every drawn attachment holds: the texture page's piece it shows, the handle the
    // renderer finds the page through, and its tint. The quad and both mesh kinds derive
    // from it; a hit polygon draws nothing and does not.
    public abstract class TexturedAttachment : Attachment
    {
        public string assetPath;
        // What the renderer finds the texture page through (the factory stores the atlas
        // piece here).
        public object drawHandle;
        // The full source image in skeleton units (a mesh's authored size, stored only).
        public float width;
        public float height;
        // The packed piece inside its source image, pixels: left and bottom margins, size, and
        // the source size before packing (a mesh stores them only).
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

        protected TexturedAttachment(string name) : base(name)
        {
        }
    }
}
