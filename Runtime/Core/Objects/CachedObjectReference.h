#pragma once

// A reference to an object that holds either the object's address or, until its first
// use, the object's instance ID with the low bit set (instance IDs are even, object
// addresses aligned, so the two never meet). The word is pointer-sized. Resolving looks
// the ID up (loading the object when needed) and stores the address, or null, back,
// even from read-only queries. Main thread.

#include <cstdint>

class Object;

class CachedObjectReference
{
public:
    CachedObjectReference() = default;
    explicit CachedObjectReference(Object* object) { Set(object); }

    void Set(Object* object) { m_Word = reinterpret_cast<uintptr_t>(object); }
    // An unresolved reference; 0 is the null reference.
    void SetInstanceID(int32_t instanceID);

    // The object, resolved and stored back on first use; null when it cannot be had.
    Object* Resolve() const { return IsResolved() ? reinterpret_cast<Object*>(m_Word) : ResolveInstanceID(); }
    // The instance ID, without resolving.
    int32_t GetInstanceID() const;
    bool IsResolved() const { return (m_Word & kUnresolvedBit) == 0; }
    bool IsNull() const { return m_Word == 0; }

private:
    static constexpr uintptr_t kUnresolvedBit = 1;

    // The lookup of an unresolved word, stored back.
    Object* ResolveInstanceID() const;

    mutable uintptr_t m_Word = 0;
};
