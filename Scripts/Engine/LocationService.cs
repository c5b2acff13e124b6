using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The device's location updates.
    public sealed class LocationService
    {
        internal LocationService()
        {
        }

        public extern bool isEnabledByUser
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern LocationServiceStatus status
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_get_lastData(out LocationInfo value);

        // The last fix (zeros before the first); the engine prints a line when updates are
        // not running.
        public LocationInfo lastData { get { LocationInfo info; INTERNAL_get_lastData(out info); return info; } }

        // Accuracy and update distance in metres.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Start(float desiredAccuracyInMeters, float updateDistanceInMeters);

        public void Start(float desiredAccuracyInMeters)
        {
            Start(desiredAccuracyInMeters, 10f);
        }

        public void Start()
        {
            Start(10f, 10f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Stop();
    }
}
