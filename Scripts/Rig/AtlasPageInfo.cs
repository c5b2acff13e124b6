namespace Rig
{
    // How a page texture's pixels are stored, as the atlas text names it (stored only: the
    // page texture's own format applies).
    public enum PagePixelFormat
    {
        Alpha8 = 1,
        Gray8 = 2,
        GrayAlpha8 = 3,
        Rgb565 = 4,
        Rgba4444 = 5,
        Rgb8 = 6,
        Rgba8 = 7,
    }

    // A page filter word of the atlas text (stored only: the page texture's own filter
    // applies).
    public enum PageFilter
    {
        Nearest = 1,
        Linear = 2,
        NearestMipNearest = 3,
        LinearMipNearest = 4,
        NearestMipLinear = 5,
        LinearMipLinear = 6,
    }

    public enum PageWrap
    {
        Clamp = 1,
        Repeat = 2,
    }

    // One texture page of an atlas. The page loader sets pageHandle (and the size when the
    // text gave none).
    public class AtlasPageInfo
    {
        // The page line exactly as read.
        public string imageName;
        public object pageHandle;
        public PagePixelFormat pixelFormat;
        public PageFilter shrinkFilter;
        public PageFilter growFilter;
        public PageWrap wrapU;
        public PageWrap wrapV;
        public int pageWidth;
        public int pageHeight;
    }

    // One packed image of a page: where it lies, whether it is stored turned by 90 degrees,
    // and how it was trimmed.
    public class AtlasPieceInfo
    {
        public AtlasPageInfo page;
        // The piece line exactly as read; attachments find pieces by their image path.
        public string pieceName;
        public int[] stretchSplits;
        public int[] stretchPads;
        // Pixels from the page's top left; the size as absolute values.
        public int pixelX;
        public int pixelY;
        public int pixelWidth;
        public int pixelHeight;
        // The first and the opposite corner, 0..1 of the page.
        public float texU;
        public float texV;
        public float texU2;
        public float texV2;
        // The trim margins inside the source image, and its size before packing, pixels.
        public float offsetX;
        public float offsetY;
        public int sourceWidth;
        public int sourceHeight;
        public int frameIndex;
        public bool rotated;
    }

    // Finds or loads the texture of each page the atlas reads, and gets its handle back when
    // the atlas releases its pages.
    public interface ITexturePageLoader
    {
        // Called once per page, after its own lines and before its pieces; path is the image
        // folder joined with the page name. Sets pageHandle, and the page size when it is 0.
        void LoadPage(AtlasPageInfo page, string path);
        void UnloadPage(object handle);
    }
}
