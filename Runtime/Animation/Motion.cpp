/*
 * Passes linking, unlinking and messaging of a motion's users to its back-reference list.
 */
#include "Runtime/Animation/Motion.h"

Motion::~Motion()
{
    m_Users.Clear();
}

void Motion::AddUser(BackReferenceList& userList)
{
    BackReferenceList::LinkMutual(userList, m_Users);
}

void Motion::NotifyUsers(const MessageIdentifier& message)
{
    m_Users.NotifyUsers(message);
}
