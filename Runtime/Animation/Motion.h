#pragma once

// The base of everything an animator state can play (the animation clip). A motion keeps
// the list of its users, the controllers that play it, so that a change to the motion
// reaches them. Stores only the NamedObject part. Abstract; main thread.

#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Player/BackReferences.h"

class Motion : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::Motion;

    explicit Motion(MemoryLabel label) : NamedObject(label) {}
    // Cuts every user loose without telling them; a subclass that must tell them sends its
    // message first.
    ~Motion() override;

    int32_t GetClassID() const override { return kClassID; }

    // Links the caller's list and this motion's users to each other: the caller hears of
    // the motion until either side clears its list.
    virtual void AddUser(BackReferenceList& userList);
    // Sends the message to every user, the last linked first.
    void NotifyUsers(const MessageIdentifier& message);

    BackReferenceList& GetUsers() { return m_Users; }
    const BackReferenceList& GetUsers() const { return m_Users; }

private:
    BackReferenceList m_Users{this};
};
