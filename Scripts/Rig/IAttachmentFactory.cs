namespace Rig
{
    // Makes the attachments the skeleton file names, with their texture coordinates and piece
    // geometry filled in (the texture atlas's factory finds the pieces by path). A null result
    // makes the loader skip that attachment.
    public interface IAttachmentFactory
    {
        QuadAttachment NewQuadAttachment(AttachmentSet set, string name, string path);
        MeshedAttachment NewMeshedAttachment(AttachmentSet set, string name, string path);
        WeightedMeshAttachment NewWeightedMeshAttachment(AttachmentSet set, string name, string path);
        HitPolygonAttachment NewHitPolygonAttachment(AttachmentSet set, string name);
    }
}
