using System;

namespace Rig
{
    // Makes attachments from the pieces of a page atlas: the piece whose name is the
    // attachment's image path becomes its draw handle and gives it texture coordinates and
    // pixel geometry. A missing piece is an error, never a skipped attachment. A hit polygon
    // draws nothing and needs no piece.
    public class AtlasAttachmentFactory : IAttachmentFactory
    {
        public readonly PageAtlas atlas;

        public AtlasAttachmentFactory(PageAtlas atlas)
        {
            if (atlas == null)
                throw new ArgumentNullException("atlas");
            this.atlas = atlas;
        }

        public QuadAttachment NewQuadAttachment(AttachmentSet set, string name, string path)
        {
            AtlasPieceInfo piece = Piece(path, RigMessages.PieceNotFoundForQuad, name);
            QuadAttachment quad = new QuadAttachment(name);
            quad.SetCornerUVs(piece.texU, piece.texV, piece.texU2, piece.texV2, piece.rotated);
            Fill(quad, piece);
            return quad;
        }

        public MeshedAttachment NewMeshedAttachment(AttachmentSet set, string name, string path)
        {
            AtlasPieceInfo piece = Piece(path, RigMessages.PieceNotFoundForMesh, name);
            MeshedAttachment mesh = new MeshedAttachment(name);
            FillMesh(mesh, piece);
            return mesh;
        }

        public WeightedMeshAttachment NewWeightedMeshAttachment(AttachmentSet set, string name, string path)
        {
            AtlasPieceInfo piece = Piece(path, RigMessages.PieceNotFoundForWeightedMesh, name);
            WeightedMeshAttachment mesh = new WeightedMeshAttachment(name);
            FillMesh(mesh, piece);
            return mesh;
        }

        public HitPolygonAttachment NewHitPolygonAttachment(AttachmentSet set, string name)
        {
            return new HitPolygonAttachment(name);
        }

        AtlasPieceInfo Piece(string path, string kind, string name)
        {
            AtlasPieceInfo piece = atlas.FindPiece(path);
            if (piece == null)
                throw new RigException(RigMessages.PieceNotFound + path + kind + name + RigMessages.PieceNotFoundEnd);
            return piece;
        }

        // The mesh's own coordinates are worked out from these once the loader has read them.
        static void FillMesh(TexturedMeshAttachment mesh, AtlasPieceInfo piece)
        {
            mesh.pieceU = piece.texU;
            mesh.pieceV = piece.texV;
            mesh.pieceU2 = piece.texU2;
            mesh.pieceV2 = piece.texV2;
            mesh.pieceRotated = piece.rotated;
            Fill(mesh, piece);
        }

        static void Fill(TexturedAttachment attachment, AtlasPieceInfo piece)
        {
            attachment.drawHandle = piece;
            attachment.pieceOffsetX = piece.offsetX;
            attachment.pieceOffsetY = piece.offsetY;
            attachment.pieceWidth = piece.pixelWidth;
            attachment.pieceHeight = piece.pixelHeight;
            attachment.pieceSourceWidth = piece.sourceWidth;
            attachment.pieceSourceHeight = piece.sourceHeight;
        }
    }
}
