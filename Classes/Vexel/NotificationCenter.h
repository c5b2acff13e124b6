#pragma once

// The shell's notifications ("kVexelViewWillRotate", "kVexelViewDidRotate" ...): observers
// registered by name hear each post of that name with the posting object, in the order they
// were added. Main thread.

#include <functional>

#include "Runtime/Core/Utilities/CoreString.h"

constexpr const char* kVexelViewWillRotate = "kVexelViewWillRotate";
constexpr const char* kVexelViewDidRotate = "kVexelViewDidRotate";

class NotificationCenter
{
public:
    using Observer = std::function<void(const void* object)>;

    static NotificationCenter& Default();

    // A token for RemoveObserver.
    int AddObserver(core::string_view name, Observer observer);
    void RemoveObserver(int token);
    void Post(core::string_view name, const void* object);

private:
    struct Entry
    {
        int token;
        core::string name;
        Observer observer;
    };
    core::vector<Entry> m_Entries;
    int m_NextToken = 1;
};
