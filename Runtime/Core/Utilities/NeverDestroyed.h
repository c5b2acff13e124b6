#pragma once

#include <new>
#include <utility>

// Holds a T that is never destroyed. For process-wide state that exit-time code may still
// use: runtime clean-up runs from an exit handler, which can come after the destructors of
// function-local statics that were first used later than it was registered. Declare it as
// a function-local static so it is built on first use.
template <typename T> class NeverDestroyed
{
public:
    template <typename... Args> explicit NeverDestroyed(Args&&... args)
    {
        new (m_Storage) T(std::forward<Args>(args)...);
    }
    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T& Get() { return *std::launder(reinterpret_cast<T*>(m_Storage)); }

private:
    alignas(T) unsigned char m_Storage[sizeof(T)];
};
