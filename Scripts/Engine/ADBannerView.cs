using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // An advertisement banner inside the game view. Positions and sizes are screen pixels;
    // the engine keeps them normalised by the screen size.
    public sealed class ADBannerView
    {
        public enum Layout
        {
            Top = 0,
            Bottom = 1,
            TopLeft = 0,
            TopRight = 4,
            TopCenter = 8,
            BottomLeft = 1,
            BottomRight = 5,
            BottomCenter = 9,
            CenterLeft = 2,
            CenterRight = 6,
            Center = 10,
            Manual = -1
        }

        public enum Type
        {
            Banner = 0,
            MediumRect = 1
        }

        public delegate void BannerWasClickedDelegate();
        public delegate void BannerWasLoadedDelegate();

        public static event BannerWasClickedDelegate onBannerWasClicked;
        public static event BannerWasLoadedDelegate onBannerWasLoaded;

        // Never set: the constructor's calls keep the event methods referenced.
        static bool _AlwaysFalseDummy = false;

        Layout _layout;
        IntPtr _bannerView;

        public ADBannerView(Type type, Layout layout)
        {
            if (_AlwaysFalseDummy)
            {
                FireBannerWasClicked();
                FireBannerWasLoaded();
            }
            _bannerView = Native_CreateBanner((int)type, (int)layout);
            _layout = layout;
        }

        // The destruction runs on the main thread (the engine queues it from here).
        ~ADBannerView()
        {
            Native_DestroyBanner(_bannerView);
        }

        public static bool IsAvailable(Type type)
        {
            return Native_BannerTypeAvailable((int)type);
        }

        public bool loaded { get { return Native_BannerAdLoaded(_bannerView); } }

        public bool visible
        {
            get { return Native_BannerAdVisible(_bannerView); }
            set { Native_ShowBanner(_bannerView, value); }
        }

        public Layout layout
        {
            get { return _layout; }
            set
            {
                _layout = value;
                Native_LayoutBanner(_bannerView, (int)_layout);
            }
        }

        public Vector2 position
        {
            get
            {
                Vector2 normalised;
                Native_BannerPosition(_bannerView, out normalised);
                return new Vector2(normalised.x * Screen.width, normalised.y * Screen.height);
            }
            set
            {
                Vector2 normalised = new Vector2(value.x / Screen.width, value.y / Screen.height);
                Native_MoveBanner(_bannerView, normalised);
            }
        }

        public Vector2 size
        {
            get
            {
                Vector2 normalised;
                Native_BannerSize(_bannerView, out normalised);
                return new Vector2(normalised.x * Screen.width, normalised.y * Screen.height);
            }
        }

        static void FireBannerWasClicked()
        {
            if (onBannerWasClicked != null)
                onBannerWasClicked();
        }

        static void FireBannerWasLoaded()
        {
            if (onBannerWasLoaded != null)
                onBannerWasLoaded();
        }

        static void Native_MoveBanner(IntPtr view, Vector2 pos)
        {
            INTERNAL_CALL_Native_MoveBanner(view, ref pos);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr Native_CreateBanner(int type, int layout);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_ShowBanner(IntPtr view, bool show);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Native_MoveBanner(IntPtr view, ref Vector2 pos);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_LayoutBanner(IntPtr view, int layout);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Native_BannerTypeAvailable(int type);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_BannerPosition(IntPtr view, out Vector2 pos);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_BannerSize(IntPtr view, out Vector2 pos);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Native_BannerAdLoaded(IntPtr view);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Native_BannerAdVisible(IntPtr view);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_DestroyBanner(IntPtr view);
    }
}
