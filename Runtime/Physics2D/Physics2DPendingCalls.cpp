#include "Runtime/Physics2D/Physics2DPendingCalls.h"

namespace
{
dynamic_array<PendingCall2D>& Calls()
{
    static dynamic_array<PendingCall2D> calls(kMemPhysics);
    return calls;
}

void Record(PendingCall2D::Kind kind, const void* target, bool flag, const Rigidbody2D* ignoredBody)
{
    PendingCall2D call;
    call.kind = kind;
    call.target = target;
    call.flag = flag;
    call.ignoredBody = ignoredBody;
    Calls().push_back(call);
}
} // namespace

void RecreateJoint(Joint2D& joint)
{
    Record(PendingCall2D::kRecreateJoint, &joint, false, nullptr);
}

void DestroyJoint(Joint2D& joint, bool keepState)
{
    Record(PendingCall2D::kDestroyJoint, &joint, keepState, nullptr);
}

dynamic_array<PendingCall2D>& GetPendingCalls2D()
{
    return Calls();
}
