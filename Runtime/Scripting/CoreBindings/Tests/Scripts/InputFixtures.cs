using System;
using System.Runtime.InteropServices;
using VexelEngine;

namespace CoreBindingTests
{
    // Input over the state the native test sets between calls; each result as a text.
    public static class InputCases
    {
        static string Raised(Func<object> call)
        {
            try
            {
                return call().ToString();
            }
            catch (VexelException e)
            {
                return "VexelException: " + e.Message;
            }
        }

        public static string[] KeyCodes()
        {
            return new string[] {
                Raised(() => Input.GetKey(KeyCode.None)),
                Raised(() => Input.GetKeyDown((KeyCode)570)),
                Raised(() => Input.GetKeyUp((KeyCode)(-1))),
                Raised(() => Input.GetKey((KeyCode)569)),
                Raised(() => Input.GetKey("no such key")),
                Raised(() => Input.GetMouseButton(-400)),
                Raised(() => Input.GetMouseButton(int.MaxValue)),
                Raised(() => Input.GetMouseButtonDown(247)),
                Raised(() => Input.GetAxis("Mixed")),
                Raised(() => Input.GetAxis("Nothing")),
                Raised(() => Input.GetButton("Nothing")),
            };
        }

        // Calls made in a host without an input manager; quitting there does nothing.
        public static string[] WithoutManager()
        {
            Application.Quit();
            return new string[] {
                Raised(() => Input.GetKey(KeyCode.A)),
                Raised(() => Input.GetKeyDown("a")),
                Raised(() => Input.GetAxis("Mixed")),
                Raised(() => Input.GetMouseButton(0)),
                Raised(() => Input.mousePosition),
                Raised(() => Input.anyKey),
                Raised(() => Input.inputString),
            };
        }

        // Held, down and up of one key by code and by name, and mouse button 0.
        public static string[] KeyState()
        {
            return new string[] {
                Input.GetKey(KeyCode.A) + " " + Input.GetKeyDown(KeyCode.A) + " " + Input.GetKeyUp(KeyCode.A),
                Input.GetKey("a") + " " + Input.GetKeyDown("a") + " " + Input.GetKeyUp("a"),
                Input.GetMouseButton(0) + " " + Input.GetMouseButtonDown(0) + " " + Input.GetMouseButtonUp(0),
                Input.anyKey + " " + Input.anyKeyDown,
            };
        }

        public static string[] Touches()
        {
            return new string[] {
                Input.touchCount.ToString(),
                Raised(() => Input.GetTouch(-1)),
                Raised(() => Input.GetTouch(2)),
                Raised(() => Input.GetTouch(1)),
                Raised(() => Input.GetTouch(0).touchId + " " + Input.GetTouch(0).position + " " +
                             Input.GetTouch(0).rawPosition + " " + Input.GetTouch(0).deltaPosition + " " +
                             Input.GetTouch(0).deltaTime + " " + Input.GetTouch(0).tapCount + " " +
                             Input.GetTouch(0).phase),
                Raised(() => Input.GetAccelerationEvent(0).acceleration + " " + Input.GetAccelerationEvent(0).deltaTime),
                Raised(() => Input.GetAccelerationEvent(1)),
                Input.accelerationEvents.Length.ToString(),
                Input.acceleration.ToString(),
            };
        }

        // The older records over the same touches and samples.
        public static string[] OlderTouches()
        {
            return new string[] {
                iPhoneInput.touchCount + " " + iPhoneInput.accelerationEventCount,
                Raised(() => iPhoneInput.GetTouch(-1)),
                Raised(() => iPhoneInput.GetTouch(1)),
                Raised(() => iPhoneInput.GetTouch(0).touchId + " " + iPhoneInput.GetTouch(0).position + " " +
                             iPhoneInput.GetTouch(0).deltaPosition + " " + iPhoneInput.GetTouch(0).deltaTime + " " +
                             iPhoneInput.GetTouch(0).tapCount + " " + iPhoneInput.GetTouch(0).phase),
                (iPhoneInput.GetTouch(0).deltaPosition == Input.GetTouch(0).deltaPosition) + " " +
                    (iPhoneInput.GetTouch(0).positionDelta == Input.GetTouch(0).deltaPosition) + " " +
                    (iPhoneInput.GetTouch(0).timeDelta == Input.GetTouch(0).deltaTime),
                Raised(() => iPhoneInput.GetAccelerationEvent(0).acceleration + " " +
                             iPhoneInput.GetAccelerationEvent(0).deltaTime + " " + iPhoneInput.GetAccelerationEvent(0).timeDelta),
                Raised(() => iPhoneInput.GetAccelerationEvent(1)),
                iPhoneInput.accelerationEvents.Length + " " + iPhoneInput.acceleration,
                Marshal.SizeOf(typeof(iPhoneTouch)) + " " + Marshal.SizeOf(typeof(iPhoneAccelerationEvent)),
            };
        }

        public static string[] Sensors()
        {
            LocationInfo first = Input.location.lastData;
            Input.location.Start();
            LocationInfo second = Input.location.lastData;
            return new string[] {
                (Input.touches != null) + " " + Input.touches.Length,
                Marshal.SizeOf(typeof(Touch)) + " " + Marshal.SizeOf(typeof(LocationInfo)),
                object.ReferenceEquals(Input.gyro, Input.gyro) + " " + object.ReferenceEquals(Input.location, Input.location) +
                    " " + object.ReferenceEquals(Input.compass, Input.compass),
                Input.isGyroAvailable + " " + Input.gyro.enabled + " " + Input.gyro.rotationRate + " " + Input.gyro.attitude,
                ((int)Input.location.status) + " " + first.timestamp + " " + first.latitude + " " + second.horizontalAccuracy,
                Input.compass.enabled + " " + Input.compass.headingAccuracy,
                ((int)Input.deviceOrientation).ToString(),
                Input.GetJoystickNames().Length.ToString(),
                Input.compensateSensors + " " + Input.multiTouchEnabled + " " + Input.mousePresent,
                Input.mousePosition.ToString(),
            };
        }

        public static string[] JoystickNames()
        {
            return Input.GetJoystickNames();
        }
    }
}
