using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The native Quaternionf's layout, w the scalar part. Nothing keeps a value normalised.
    // The algebra is managed code (double intermediates, rounded once per result);
    // construction, interpolation, inversion and decomposition are the native rotation
    // kernels. Angles are degrees here, radians inside the internal calls.
    [StructLayout(LayoutKind.Sequential)]
    public struct Quaternion
    {
        // The dot product above which two rotations compare equal (0.99999899 as a float).
        const float kEqualDot = 0.999999f;

        public float x, y, z, w;

        public Quaternion(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0:
                        return x;
                    case 1:
                        return y;
                    case 2:
                        return z;
                    case 3:
                        return w;
                    default:
                        throw new IndexOutOfRangeException("Invalid Quaternion index!");
                }
            }
            set
            {
                switch (index)
                {
                    case 0:
                        x = value;
                        break;
                    case 1:
                        y = value;
                        break;
                    case 2:
                        z = value;
                        break;
                    case 3:
                        w = value;
                        break;
                    default:
                        throw new IndexOutOfRangeException("Invalid Quaternion index!");
                }
            }
        }

        public void Set(float newX, float newY, float newZ, float newW)
        {
            x = newX;
            y = newY;
            z = newZ;
            w = newW;
        }

        public static Quaternion identity { get { return new Quaternion(0, 0, 0, 1); } }

        public static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

        // The axis need not be unit length; a zero axis gives the identity.
        public static Quaternion AngleAxis(float angle, Vector3 axis)
        {
            Quaternion result;
            INTERNAL_CALL_AngleAxis(angle, ref axis, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_AngleAxis(float angle, ref Vector3 axis, out Quaternion result);

        public void ToAngleAxis(out float angle, out Vector3 axis)
        {
            Internal_ToAxisAngleRad(this, out axis, out angle);
            angle *= Mathf.Rad2Deg;
        }

        public static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection)
        {
            Quaternion result;
            INTERNAL_CALL_FromToRotation(ref fromDirection, ref toDirection, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_FromToRotation(ref Vector3 fromDirection, ref Vector3 toDirection,
                                                        out Quaternion result);

        public void SetFromToRotation(Vector3 fromDirection, Vector3 toDirection)
        {
            this = FromToRotation(fromDirection, toDirection);
        }

        // A zero forward logs and gives the identity; an upwards parallel to forward still
        // looks along forward.
        public static Quaternion LookRotation(Vector3 forward, Vector3 upwards)
        {
            Quaternion result;
            INTERNAL_CALL_LookRotation(ref forward, ref upwards, out result);
            return result;
        }

        public static Quaternion LookRotation(Vector3 forward) { return LookRotation(forward, Vector3.up); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_LookRotation(ref Vector3 forward, ref Vector3 upwards, out Quaternion result);

        public void SetLookRotation(Vector3 view) { this = LookRotation(view, Vector3.up); }
        public void SetLookRotation(Vector3 view, Vector3 up) { this = LookRotation(view, up); }

        // t is clamped to [0, 1]; a NaN t stays NaN.
        public static Quaternion Slerp(Quaternion from, Quaternion to, float t)
        {
            Quaternion result;
            INTERNAL_CALL_Slerp(ref from, ref to, t, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_Slerp(ref Quaternion from, ref Quaternion to, float t, out Quaternion result);

        // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
        public static Quaternion Lerp(Quaternion from, Quaternion to, float t)
        {
            Quaternion result;
            INTERNAL_CALL_Lerp(ref from, ref to, t, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_Lerp(ref Quaternion from, ref Quaternion to, float t, out Quaternion result);

        static Quaternion UnclampedSlerp(Quaternion from, Quaternion to, float t)
        {
            Quaternion result;
            INTERNAL_CALL_UnclampedSlerp(ref from, ref to, t, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_UnclampedSlerp(ref Quaternion from, ref Quaternion to, float t,
                                                        out Quaternion result);

        // An angle of exactly 0 gives the target; a negative maxDegreesDelta turns away.
        public static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
        {
            float angle = Angle(from, to);
            if (angle == 0)
                return to;
            return UnclampedSlerp(from, to, Mathf.Min(1, maxDegreesDelta / angle));
        }

        // The conjugate: a rotation that is not unit length is not divided by its length.
        public static Quaternion Inverse(Quaternion rotation)
        {
            Quaternion result;
            INTERNAL_CALL_Inverse(ref rotation, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_Inverse(ref Quaternion rotation, out Quaternion result);

        // Degrees between 0 and 180; q and -q are 0 apart.
        public static float Angle(Quaternion a, Quaternion b)
        {
            return Mathf.Acos(Mathf.Min(Mathf.Abs(Dot(a, b)), 1)) * 2 * Mathf.Rad2Deg;
        }

        // Each angle read back in [0, 360).
        public Vector3 eulerAngles
        {
            get { return Internal_ToEulerRad(this) * Mathf.Rad2Deg; }
            set { this = Internal_FromEulerRad(value * Mathf.Deg2Rad); }
        }

        // About z first, then x, then y.
        public static Quaternion Euler(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z) * Mathf.Deg2Rad);
        }

        public static Quaternion Euler(Vector3 euler) { return Internal_FromEulerRad(euler * Mathf.Deg2Rad); }

        static Vector3 Internal_ToEulerRad(Quaternion rotation)
        {
            Vector3 result;
            INTERNAL_CALL_Internal_ToEulerRad(ref rotation, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_Internal_ToEulerRad(ref Quaternion rotation, out Vector3 result);

        static Quaternion Internal_FromEulerRad(Vector3 euler)
        {
            Quaternion result;
            INTERNAL_CALL_Internal_FromEulerRad(ref euler, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_Internal_FromEulerRad(ref Vector3 euler, out Quaternion result);

        static void Internal_ToAxisAngleRad(Quaternion q, out Vector3 axis, out float angle)
        {
            INTERNAL_CALL_Internal_ToAxisAngleRad(ref q, out axis, out angle);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_Internal_ToAxisAngleRad(ref Quaternion q, out Vector3 axis, out float angle);

        // The deprecated members in radians: Euler angles and axis-angle pairs without the
        // degree conversion.
        [Obsolete("Use Quaternion.AngleAxis, which takes degrees")]
        public static Quaternion AxisAngle(Vector3 axis, float angle)
        {
            Quaternion result;
            INTERNAL_CALL_AxisAngle(ref axis, angle, out result);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_AxisAngle(ref Vector3 axis, float angle, out Quaternion result);

        [Obsolete("Use Quaternion.Euler, which takes degrees")]
        public static Quaternion EulerRotation(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z));
        }

        [Obsolete("Use Quaternion.Euler, which takes degrees")]
        public static Quaternion EulerRotation(Vector3 euler) { return Internal_FromEulerRad(euler); }

        [Obsolete("Use Quaternion.Euler, which takes degrees")]
        public void SetEulerRotation(float x, float y, float z) { this = Internal_FromEulerRad(new Vector3(x, y, z)); }

        [Obsolete("Use Quaternion.Euler, which takes degrees")]
        public void SetEulerRotation(Vector3 euler) { this = Internal_FromEulerRad(euler); }

        [Obsolete("Use Quaternion.Euler, which takes degrees")]
        public static Quaternion EulerAngles(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z));
        }

        [Obsolete("Use Quaternion.Euler, which takes degrees")]
        public static Quaternion EulerAngles(Vector3 euler) { return Internal_FromEulerRad(euler); }

        [Obsolete("Use Quaternion.eulerAngles, which answers degrees")]
        public static Vector3 ToEulerAngles(Quaternion rotation) { return Internal_ToEulerRad(rotation); }

        [Obsolete("Use Quaternion.eulerAngles, which answers degrees")]
        public Vector3 ToEulerAngles() { return Internal_ToEulerRad(this); }

        [Obsolete("Use Quaternion.eulerAngles, which answers degrees")]
        public void SetEulerAngles(float x, float y, float z) { this = Internal_FromEulerRad(new Vector3(x, y, z)); }

        [Obsolete("Use Quaternion.eulerAngles, which answers degrees")]
        public void SetEulerAngles(Vector3 euler) { this = Internal_FromEulerRad(euler); }

        [Obsolete("Use Quaternion.eulerAngles, which answers degrees")]
        public Vector3 ToEuler() { return Internal_ToEulerRad(this); }

        [Obsolete("Use Quaternion.ToAngleAxis, which answers degrees")]
        public void ToAxisAngle(out Vector3 axis, out float angle)
        {
            Internal_ToAxisAngleRad(this, out axis, out angle);
        }

        [Obsolete("Use Quaternion.AngleAxis, which takes degrees")]
        public void SetAxisAngle(Vector3 axis, float angle) { this = AxisAngle(axis, angle); }

        // b is applied first.
        public static Quaternion operator *(Quaternion lhs, Quaternion rhs)
        {
            return new Quaternion(lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
                                  lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
                                  lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
                                  lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z);
        }

        // Through the rotation matrix of the rotation, which is not normalised first; each
        // doubled factor and each product is a rounded single-precision value. Inlined into
        // its callers, like the matrix transforms.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Vector3 operator *(Quaternion rotation, Vector3 point)
        {
            float x2 = rotation.x * 2;
            float y2 = rotation.y * 2;
            float z2 = rotation.z * 2;
            float xx = rotation.x * x2;
            float yy = rotation.y * y2;
            float zz = rotation.z * z2;
            float xy = rotation.x * y2;
            float xz = rotation.x * z2;
            float yz = rotation.y * z2;
            float wx = rotation.w * x2;
            float wy = rotation.w * y2;
            float wz = rotation.w * z2;
            Vector3 result;
            result.x = (1 - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z;
            result.y = (xy + wz) * point.x + (1 - (xx + zz)) * point.y + (yz - wx) * point.z;
            result.z = (xz - wy) * point.x + (yz + wx) * point.y + (1 - (xx + yy)) * point.z;
            return result;
        }

        // The sign is not folded: q and -q, the same rotation, are unequal. Both are false
        // with a NaN.
        public static bool operator ==(Quaternion lhs, Quaternion rhs) { return Dot(lhs, rhs) > kEqualDot; }
        public static bool operator !=(Quaternion lhs, Quaternion rhs) { return Dot(lhs, rhs) <= kEqualDot; }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(y) << 2) ^ (FloatBits.Of(z) >> 2) ^ (FloatBits.Of(w) >> 1);
        }

        // Exact: NaN equals NaN and +0 equals -0.
        public override bool Equals(object other)
        {
            if (!(other is Quaternion))
                return false;
            Quaternion q = (Quaternion)other;
            return x.Equals(q.x) && y.Equals(q.y) && z.Equals(q.z) && w.Equals(q.w);
        }

        public override string ToString() { return VexelString.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w); }

        public string ToString(string format)
        {
            return VexelString.Format("({0}, {1}, {2}, {3})", x.ToString(format), y.ToString(format),
                                      z.ToString(format), w.ToString(format));
        }
    }
}
