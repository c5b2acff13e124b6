/*
 * Passes a notification to each linked renderer through its callback.
 */
#include "Runtime/Graphics/Scene/IntermediateUsers.h"

void IntermediateUsers::Notify(int32_t notification)
{
    for (ListNode<IntermediateUserLink>* node = m_Links.begin(); node != m_Links.end();)
    {
        // Read first: the callback may unlink this node.
        ListNode<IntermediateUserLink>* next = node->GetNext();
        IntermediateUserLink& link = *node->GetOwner();
        link.callback(link.renderer, notification);
        node = next;
    }
}
