#pragma once

// A circular doubly linked list whose nodes live inside their owners: linking, unlinking
// and moving a whole list are constant-time and never allocate. A node knows whether it is
// linked and unlinks itself when it is destroyed, so an owner that dies while listed leaves
// no dangling link behind. Unlinking is safe at any moment, also while a walk over the list
// is under way on the same thread, as long as the walk has read the next node first or
// takes nodes from the front. Not thread-safe: each list has one owner thread.

template <class T> class IntrusiveList;

template <class T> class ListNode
{
public:
    explicit ListNode(T* owner = nullptr) : m_Owner(owner) {}
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Prev != nullptr; }
    // Does nothing for a node that is not linked.
    void RemoveFromList()
    {
        if (!IsInList())
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

    T* GetOwner() const { return m_Owner; }
    ListNode* GetNext() const { return m_Next; }

private:
    friend class IntrusiveList<T>;

    ListNode* m_Prev = nullptr;
    ListNode* m_Next = nullptr;
    T* m_Owner;
};

template <class T> class IntrusiveList
{
public:
    using Node = ListNode<T>;

    IntrusiveList() { m_Root.m_Prev = m_Root.m_Next = &m_Root; }
    // The members are left unlinked, not destroyed.
    ~IntrusiveList() { clear(); }
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;

    bool empty() const { return m_Root.m_Next == &m_Root; }
    // A walk runs from begin() along GetNext() until it reaches end(), the list's own root.
    Node* begin() const { return m_Root.m_Next; }
    const Node* end() const { return &m_Root; }

    // Unlinks the node from wherever it is, then appends it.
    void push_back(Node& node)
    {
        node.RemoveFromList();
        node.m_Prev = m_Root.m_Prev;
        node.m_Next = &m_Root;
        m_Root.m_Prev->m_Next = &node;
        m_Root.m_Prev = &node;
    }

    // Moves every node of other, in order, to the end of this list.
    void append(IntrusiveList& other)
    {
        if (other.empty())
            return;
        Node* first = other.m_Root.m_Next;
        Node* last = other.m_Root.m_Prev;
        first->m_Prev = m_Root.m_Prev;
        m_Root.m_Prev->m_Next = first;
        last->m_Next = &m_Root;
        m_Root.m_Prev = last;
        other.m_Root.m_Prev = other.m_Root.m_Next = &other.m_Root;
    }

    // Unlinks every member; each sees its node as not linked afterwards.
    void clear()
    {
        Node* node = m_Root.m_Next;
        while (node != &m_Root)
        {
            Node* next = node->m_Next;
            node->m_Prev = nullptr;
            node->m_Next = nullptr;
            node = next;
        }
        m_Root.m_Prev = m_Root.m_Next = &m_Root;
    }

private:
    Node m_Root;
};
