using System;
using System.IO;
using Rig;

namespace RigFuzz
{
    // One fuzz input through the three text readers of the rig: the JSON reader (and the
    // writer on what it read), the text atlas and the skeleton file loader. Bad text must be
    // refused with the runtime's own errors, which name the key or word and what was found:
    // a RigException, or an ArgumentException with a RigMessages text (an unknown kind,
    // colour or atlas word). Any other exception (a cast, a null, a missing key, an index)
    // escapes to the native side, which stops the run.
    public static class RigTextFeed
    {
        sealed class PageLoader : ITexturePageLoader
        {
            public void LoadPage(AtlasPageInfo page, string path) { }
            public void UnloadPage(object handle) { }
        }

        // Bare attachments, so the loader reads every entry without an atlas.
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

        public static bool Documented(Exception error)
        {
            return error is RigException || error.GetType() == typeof(ArgumentException);
        }

        // The number of readers that refused the text, 0 to 3.
        public static int Feed(string text)
        {
            int refused = 0;
            Action[] readers = {
                () => JsonText.WriteValue(JsonText.ReadValue(new StringReader(text))),
                () => new PageAtlas(new StringReader(text), "art", new PageLoader()),
                () => new SkeletonFileLoader(new PlainFactory()).LoadFromReader(new StringReader(text)),
            };
            foreach (Action read in readers)
            {
                try
                {
                    read();
                }
                catch (Exception error) when (Documented(error))
                {
                    ++refused;
                }
            }
            return refused;
        }
    }
}
