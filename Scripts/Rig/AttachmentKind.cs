namespace Rig
{
    // The kinds of attachment. The member names are the attachment type texts of the
    // skeleton file; a value outside these makes no attachment.
    public enum AttachmentKind
    {
        quad = 0,
        hitPolygon = 1,
        mesh = 2,
        weightedMesh = 3,
    }
}
