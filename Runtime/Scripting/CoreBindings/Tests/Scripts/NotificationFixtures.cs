using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using VexelEngine;

namespace CoreBindingTests
{
    // Local and remote notifications, their user information and the registration, over the
    // platform's in-memory notifications that the native test fills and reads.
    public static class NotificationCases
    {
        // A value as "Type:text", collections with their keys sorted.
        static string Describe(object value)
        {
            if (value == null)
                return "null";
            IDictionary dictionary = value as IDictionary;
            if (dictionary != null)
            {
                List<string> entries = new List<string>();
                foreach (DictionaryEntry entry in dictionary)
                    entries.Add(entry.Key + ":" + Describe(entry.Value));
                entries.Sort(string.CompareOrdinal);
                return "{" + string.Join(",", entries.ToArray()) + "}";
            }
            IList list = value as IList;
            if (list != null)
            {
                List<string> elements = new List<string>();
                foreach (object element in list)
                    elements.Add(Describe(element));
                return "[" + string.Join(",", elements.ToArray()) + "]";
            }
            if (value is DateTime)
                return "DateTime:" + ((DateTime)value).ToString("yyyy-MM-dd HH:mm:ss", CultureInfo.InvariantCulture) + " " +
                       ((DateTime)value).Kind;
            return value.GetType().Name + ":" + Convert.ToString(value, CultureInfo.InvariantCulture);
        }

        static string Raised(Action action)
        {
            try
            {
                action();
                return "nothing";
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        static string Texts(LocalNotification n)
        {
            return (n.alertBody ?? "null") + " " + (n.alertAction ?? "null") + " " + (n.alertLaunchImage ?? "null") + " " +
                   (n.soundName ?? "null") + " " + (n.timeZone ?? "null");
        }

        public static string[] Fields()
        {
            LocalNotification n = new LocalNotification();
            List<string> results = new List<string>();
            results.Add(Describe(n.fireDate));
            results.Add(Texts(n) + " " + n.hasAction + " " + n.applicationIconBadgeNumber + " " + (int)n.repeatInterval + " " +
                        n.repeatCalendar + " " + Describe(n.userInfo));

            n.alertBody = "Wake up";
            n.alertAction = "Open";
            n.alertLaunchImage = "splash.png";
            n.soundName = LocalNotification.defaultSoundName;
            n.timeZone = "Europe/Paris";
            n.hasAction = false;
            n.applicationIconBadgeNumber = 3;
            n.repeatInterval = CalendarUnit.Day;
            n.repeatCalendar = CalendarIdentifier.JapaneseCalendar;
            // Numbers outside the calendars are ignored.
            n.repeatCalendar = (CalendarIdentifier)11;
            n.repeatCalendar = (CalendarIdentifier)(-1);
            results.Add(Texts(n) + " " + n.hasAction + " " + n.applicationIconBadgeNumber + " " + n.repeatInterval + " " +
                        n.repeatCalendar);
            n.alertBody = null;
            n.timeZone = null;
            results.Add(Texts(n));

            // A local time is stored as its universal time, and what is read can be written back.
            DateTime local = new DateTime(2030, 6, 1, 12, 30, 0, DateTimeKind.Local);
            n.fireDate = local;
            bool universal = n.fireDate == local.ToUniversalTime();
            n.fireDate = n.fireDate;
            results.Add(universal + " " + (n.fireDate == local.ToUniversalTime()) + " " + n.fireDate.Kind);
            n.fireDate = new DateTime(2001, 1, 2, 0, 0, 0, DateTimeKind.Utc);
            results.Add(Describe(n.fireDate));
            return results.ToArray();
        }

        public static string[] UserInfo()
        {
            LocalNotification n = new LocalNotification();
            Hashtable info = new Hashtable();
            info["text"] = "hi";
            info["int"] = 7;
            info["long"] = 1L << 40;
            info["float"] = 2.5f;
            info["double"] = 0.1;
            info["bool"] = true;
            info["date"] = new DateTime(2001, 1, 2, 0, 0, 0, DateTimeKind.Utc);
            info["bytes"] = new List<byte> { 1, 2, 255 };
            info["array"] = new byte[] { 9 };
            info["names"] = new List<string> { "a", "b" };
            info["nested"] = new Dictionary<string, object> { { "k", new object[] { 1, null, "x" } } };
            info["empty"] = new ArrayList();
            info["none"] = null;
            n.userInfo = info;
            IDictionary first = n.userInfo;
            first["text"] = "changed";
            return new string[] {
                Describe(n.userInfo),
                // Every read is a new table of its own.
                (!ReferenceEquals(first, n.userInfo)).ToString(),
            };
        }

        sealed class FailingTable : Hashtable
        {
            public override IDictionaryEnumerator GetEnumerator()
            {
                throw new InvalidOperationException("enumeration failed");
            }
        }

        public static string[] UserInfoRefusals()
        {
            LocalNotification n = new LocalNotification();
            n.userInfo = new Hashtable { { "kept", 1 } };
            Hashtable itself = new Hashtable();
            itself["self"] = itself;
            object[][] refused = {
                new object[] { 1, "a number as key" },
                new object[] { "bytes", new ArrayList { (byte)1, "two" } },
                new object[] { "char", 'c' },
                new object[] { "vector", new Vector3(1, 2, 3) },
                new object[] { "self", itself },
            };
            List<string> results = new List<string>();
            foreach (object[] entry in refused)
            {
                Hashtable info = new Hashtable { { entry[0], entry[1] } };
                results.Add(entry[0] + " " + Raised(() => n.userInfo = info));
            }
            results.Add("failing " + Raised(() => n.userInfo = new FailingTable()));
            results.Add(Describe(n.userInfo));
            n.userInfo = null;
            results.Add(Describe(n.userInfo));
            return results.ToArray();
        }

        public static string[] Received()
        {
            List<string> results = new List<string>();
            results.Add(NotificationServices.localNotificationCount + " " + NotificationServices.remoteNotificationCount);
            LocalNotification local = NotificationServices.GetLocalNotification(0);
            results.Add(Texts(local) + " " + Describe(local.userInfo));
            // The script's object is a copy: the list keeps its own.
            local.alertBody = "changed";
            results.Add(NotificationServices.GetLocalNotification(0).alertBody);
            // A received object that is not a local notification: a holder without one.
            LocalNotification none = NotificationServices.localNotifications[1];
            none.alertBody = "ignored";
            results.Add(Texts(none) + " " + none.hasAction + " " + none.applicationIconBadgeNumber + " " +
                        Describe(none.fireDate) + " " + Describe(none.userInfo));

            foreach (RemoteNotification remote in NotificationServices.remoteNotifications)
                results.Add("[" + remote.alertBody + "] " + remote.hasAction + " " + remote.applicationIconBadgeNumber + " [" +
                            remote.soundName + "] " + Describe(remote.userInfo));
            RemoteNotification kept = NotificationServices.GetRemoteNotification(0);

            results.Add(Raised(() => NotificationServices.GetLocalNotification(2)));
            results.Add(Raised(() => NotificationServices.GetLocalNotification(-1)));
            results.Add(Raised(() => NotificationServices.GetRemoteNotification(2)));

            NotificationServices.ClearLocalNotifications();
            NotificationServices.ClearRemoteNotifications();
            // Objects taken before stay whole.
            results.Add(NotificationServices.localNotificationCount + " " + NotificationServices.remoteNotificationCount + " " +
                        local.alertBody + " " + kept.alertBody + " " + Describe(kept.userInfo));
            return results.ToArray();
        }

        static string Scheduled()
        {
            List<string> bodies = new List<string>();
            foreach (LocalNotification n in NotificationServices.scheduledLocalNotifications)
                bodies.Add(n.alertBody);
            return bodies.Count + " " + string.Join(",", bodies.ToArray());
        }

        public static string[] Schedule()
        {
            List<string> results = new List<string>();
            LocalNotification morning = new LocalNotification();
            morning.alertBody = "morning";
            LocalNotification evening = new LocalNotification();
            evening.alertBody = "evening";
            evening.userInfo = new Hashtable { { "id", 2 } };
            NotificationServices.ScheduleLocalNotification(morning);
            NotificationServices.ScheduleLocalNotification(evening);
            NotificationServices.PresentLocalNotificationNow(morning);
            results.Add(Scheduled());
            LocalNotification[] scheduled = NotificationServices.scheduledLocalNotifications;
            scheduled[0].alertBody = "changed";
            results.Add(Scheduled() + " " + Describe(scheduled[1].userInfo));
            NotificationServices.CancelLocalNotification(morning);
            results.Add(Scheduled());
            NotificationServices.CancelAllLocalNotifications();
            results.Add(Scheduled());
            results.Add(Raised(() => NotificationServices.ScheduleLocalNotification(null)));
            results.Add(Raised(() => NotificationServices.PresentLocalNotificationNow(null)));
            results.Add(Raised(() => NotificationServices.CancelLocalNotification(null)));
            return results.ToArray();
        }

        static string Token()
        {
            byte[] token = NotificationServices.deviceToken;
            if (token == null)
                return "null";
            List<string> bytes = new List<string>();
            foreach (byte b in token)
                bytes.Add(b.ToString());
            return string.Join(",", bytes.ToArray());
        }

        public static string[] Registration()
        {
            return new string[] { Token() + " " + (NotificationServices.registrationError ?? "null") + " " +
                                  NotificationServices.enabledRemoteNotificationTypes };
        }

        public static string[] Register()
        {
            NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Badge | RemoteNotificationType.Alert);
            return Registration();
        }

        public static string[] Unregister()
        {
            NotificationServices.UnregisterForRemoteNotifications();
            return Registration();
        }

        static void MakeGarbage()
        {
            new LocalNotification().userInfo = new Hashtable { { "id", 1 } };
            new LocalNotification();
            NotificationServices.GetRemoteNotification(0);
        }

        // Notifications left to the collector: their finalizers run on the finalizer thread.
        public static string[] Finalized()
        {
            MakeGarbage();
            GC.Collect();
            GC.WaitForPendingFinalizers();
            return new string[] { "collected" };
        }
    }
}
