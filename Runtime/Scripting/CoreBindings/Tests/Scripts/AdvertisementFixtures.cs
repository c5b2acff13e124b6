using System;
using VexelEngine;

namespace CoreBindingTests
{
    // Advertisement banners and interstitials over the hooks the native test installs.
    public static class AdvertisementCases
    {
        public static string[] Banner()
        {
            ADBannerView banner = new ADBannerView(ADBannerView.Type.MediumRect, ADBannerView.Layout.CenterRight);
            bool before = banner.visible;
            banner.visible = true;
            banner.layout = ADBannerView.Layout.Bottom;
            GC.KeepAlive(banner);
            return new string[] {
                before.ToString(), banner.visible.ToString(), banner.layout.ToString(), banner.loaded.ToString(),
                ADBannerView.IsAvailable(ADBannerView.Type.Banner).ToString(),
                ADBannerView.IsAvailable(ADBannerView.Type.MediumRect).ToString(),
            };
        }

        // Where interstitials are unavailable the null handle is accepted by every call.
        public static string[] Interstitial()
        {
            ADInterstitialAd ad = new ADInterstitialAd(true);
            ad.Show();
            ad.ReloadAd();
            bool loaded = ad.loaded;
            GC.KeepAlive(ad);
            return new string[] { ADInterstitialAd.isAvailable.ToString(), loaded.ToString() };
        }

        static void MakeGarbage()
        {
            new ADBannerView(ADBannerView.Type.Banner, ADBannerView.Layout.Top);
            new ADBannerView(ADBannerView.Type.Banner, ADBannerView.Layout.Bottom);
        }

        // Two banners left to the collector: their finalizers run on the finalizer thread.
        public static string[] Finalized()
        {
            MakeGarbage();
            GC.Collect();
            GC.WaitForPendingFinalizers();
            return new string[] { "collected" };
        }
    }
}
