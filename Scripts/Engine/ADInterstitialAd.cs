using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A full-screen advertisement: only on tablets, else every call does nothing.
    public sealed class ADInterstitialAd
    {
        public delegate void InterstitialWasLoadedDelegate();

        public static event InterstitialWasLoadedDelegate onInterstitialWasLoaded;

        // Never set: the constructor's call keeps the event method referenced.
        static bool _AlwaysFalseDummy = false;

        IntPtr interstitialView;

        public ADInterstitialAd(bool autoReload)
        {
            CtorImpl(autoReload);
        }

        public ADInterstitialAd()
        {
            CtorImpl(false);
        }

        void CtorImpl(bool autoReload)
        {
            if (_AlwaysFalseDummy)
                FireInterstitialWasLoaded();
            interstitialView = Native_CreateInterstitial(autoReload);
        }

        // The destruction runs on the main thread (the engine queues it from here).
        ~ADInterstitialAd()
        {
            Native_DestroyInterstitial(interstitialView);
        }

        public static bool isAvailable { get { return Native_InterstitialAvailable(); } }

        public void Show()
        {
            Native_ShowInterstitial(interstitialView);
        }

        public void ReloadAd()
        {
            Native_ReloadInterstitial(interstitialView);
        }

        public bool loaded { get { return Native_InterstitialAdLoaded(interstitialView); } }

        static void FireInterstitialWasLoaded()
        {
            if (onInterstitialWasLoaded != null)
                onInterstitialWasLoaded();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr Native_CreateInterstitial(bool autoReload);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_ShowInterstitial(IntPtr view);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_ReloadInterstitial(IntPtr view);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Native_InterstitialAdLoaded(IntPtr view);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Native_InterstitialAvailable();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_DestroyInterstitial(IntPtr view);
    }
}
