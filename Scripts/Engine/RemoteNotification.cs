using System;
using System.Collections;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // A remote notification the application received, read from its payload. Made only by
    // the engine (NotificationServices).
    [StructLayout(LayoutKind.Sequential)]
    public sealed class RemoteNotification
    {
        // The native record; must stay the first field.
        IntPtr notificationWrapper;

        RemoteNotification()
        {
        }

        // The record is freed on the main thread (the engine queues it from here).
        ~RemoteNotification()
        {
            Destroy();
        }

        // "" when the payload had none.
        public extern string alertBody
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern bool hasAction
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern int applicationIconBadgeNumber
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // "" when the payload had none.
        public extern string soundName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // A new Hashtable of the payload's keys other than "aps" on every read.
        public extern IDictionary userInfo
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Destroy();
    }
}
