using System;
using VexelEngine;

namespace BindingTests
{
    public static class Screens
    {
        // Size, density, display modes and the current mode.
        public static string Reads()
        {
            Resolution current = Screen.currentResolution;
            return Screen.width + "x" + Screen.height + " " + Screen.dpi + " " + Screen.resolutions.Length + " " +
                   current.width + "x" + current.height + "@" + current.refreshRate;
        }

        // What a read answers when the host has no screen: the exception's type and message.
        public static string ReadWithoutAScreen()
        {
            try
            {
                return "read " + Screen.width;
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        // The older settings class: orientation, the idle timer and location with the default
        // accuracy and distance filter.
        public static string OlderSettings()
        {
            int before = iPhoneSettings.screenOrientation;
            bool vertical = iPhoneSettings.verticalOrientation;
            iPhoneSettings.verticalOrientation = false;
            int after = iPhoneSettings.screenOrientation;
            iPhoneSettings.screenCanDarken = false;
            bool darken = iPhoneSettings.screenCanDarken;
            iPhoneSettings.StartLocationServiceUpdates();
            return before + " " + vertical + " " + after + " " + darken + " " + iPhoneSettings.model + " " +
                   iPhoneSettings.systemName + " " + ((int)iPhoneSettings.locationServiceStatus) + " " +
                   iPhoneSettings.generation;
        }

        public static string OlderLocationWithAccuracy(float accuracy)
        {
            iPhoneSettings.StartLocationServiceUpdates(accuracy);
            iPhoneSettings.StopLocationServiceUpdates();
            return "done";
        }

        public static string SleepTimeout(int seconds)
        {
            Screen.sleepTimeout = seconds;
            return Screen.sleepTimeout.ToString();
        }

        public static void SetFullScreen(bool fullScreen)
        {
            Screen.fullScreen = fullScreen;
        }

        public static void SetResolution(int width, int height, bool fullScreen)
        {
            Screen.SetResolution(width, height, fullScreen);
        }

        // The four autorotation flags, portrait first, as 0 and 1.
        public static string Autorotation()
        {
            return (Screen.autorotateToPortrait ? "1" : "0") + (Screen.autorotateToPortraitUpsideDown ? "1" : "0") +
                   (Screen.autorotateToLandscapeLeft ? "1" : "0") + (Screen.autorotateToLandscapeRight ? "1" : "0");
        }

        public static void SetAutorotation(int which, bool allowed)
        {
            switch (which)
            {
                case 0: Screen.autorotateToPortrait = allowed; break;
                case 1: Screen.autorotateToPortraitUpsideDown = allowed; break;
                case 2: Screen.autorotateToLandscapeLeft = allowed; break;
                default: Screen.autorotateToLandscapeRight = allowed; break;
            }
        }

        public static string Orientation(int requested)
        {
            Screen.orientation = (ScreenOrientation)requested;
            return ((int)Screen.orientation).ToString();
        }

        public static string Cursor(bool show, bool locked)
        {
            Screen.showCursor = show;
            Screen.lockCursor = locked;
            return Screen.showCursor + " " + Screen.lockCursor;
        }
    }
}
