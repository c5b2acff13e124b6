// The message identifier, the list of declared messages, and the messages the engine
// declares. They share one file so that linking the numbering always links the
// declarations with it.

#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"

namespace
{
// Keeps the tail as well as the head, so a declaration is appended in constant time and the list
// stays in declaration order. NumberMessages relies on that order to let the first declaration of
// a name win.
struct MessageIdentifierList
{
    MessageIdentifierNode* first = nullptr;
    MessageIdentifierNode* last = nullptr;
};

// Written by static initialisation and by shutdown, on the main thread.
MessageIdentifierList* g_MessageIdentifierList = nullptr;

MessageIdentifierList& GetList()
{
    // Created on first use, because identifiers are constructed during static initialisation. The
    // global pointer is already null before any constructor runs, so whichever identifier comes
    // first creates the list.
    if (g_MessageIdentifierList == nullptr)
        g_MessageIdentifierList = VEXEL_NEW(MessageIdentifierList, kMemPermanent);
    return *g_MessageIdentifierList;
}
} // namespace

MessageIdentifier::MessageIdentifier(const char* name, int32_t options, int32_t parameterType,
                                     const char* scriptParameterName)
    : name(name), scriptParameterName(scriptParameterName), parameterType(parameterType), options(options)
{
    MessageIdentifierList& list = GetList();
    // The node stores the address of this object, not a copy, so that numbering can write the ID
    // back into it.
    auto* node = VEXEL_NEW(MessageIdentifierNode, kMemPermanent, MessageIdentifierNode{this, nullptr});
    if (list.last != nullptr)
        list.last->next = node;
    else
        list.first = node;
    list.last = node;
}

const MessageIdentifierNode* GetMessageIdentifierList()
{
    return g_MessageIdentifierList != nullptr ? g_MessageIdentifierList->first : nullptr;
}

// Frees the nodes and the list but not the identifiers, which are static objects.
void DestroyMessageIdentifierList()
{
    if (g_MessageIdentifierList == nullptr)
        return;
    for (MessageIdentifierNode* node = g_MessageIdentifierList->first; node != nullptr;)
    {
        MessageIdentifierNode* next = node->next;
        VEXEL_DELETE(node, kMemPermanent);
        node = next;
    }
    VEXEL_DELETE(g_MessageIdentifierList, kMemPermanent);
    // Makes GetMessageIdentifierList answer null and a second call return at once.
    g_MessageIdentifierList = nullptr;
}

// clang-format off
MessageIdentifier kOnTriggerEnter("OnTriggerEnter", MessageIdentifier::kSendToScripts, ClassID::Collider);
// The trigger messages use the class ID of Collider as their type, so a handler registered with
// another non-zero type is logged and left out of the support matrix.
MessageIdentifier kOnTriggerExit("OnTriggerExit", MessageIdentifier::kSendToScripts, ClassID::Collider);
MessageIdentifier kOnTriggerStay("OnTriggerStay", MessageIdentifier::kSendToScripts, ClassID::Collider);
MessageIdentifier kOnCollisionEnter("OnCollisionEnter", MessageIdentifier::kSendToScripts, kMessageParameterCollision);
MessageIdentifier kOnCollisionExit("OnCollisionExit", MessageIdentifier::kSendToScripts, kMessageParameterCollision);
MessageIdentifier kOnCollisionStay("OnCollisionStay", MessageIdentifier::kSendToScripts, kMessageParameterCollision);
// The 2D collisions have their own type code, 100007 against 100004, so a handler registered with
// the 3D type is not entered for them. In name order OnCollisionEnter comes before
// OnCollisionEnter2D, being its prefix.
MessageIdentifier kOnCollisionEnter2D("OnCollisionEnter2D", MessageIdentifier::kSendToScripts, kMessageParameterCollision2D);
MessageIdentifier kOnCollisionExit2D("OnCollisionExit2D", MessageIdentifier::kSendToScripts, kMessageParameterCollision2D);
MessageIdentifier kOnCollisionStay2D("OnCollisionStay2D", MessageIdentifier::kSendToScripts, kMessageParameterCollision2D);
MessageIdentifier kOnTriggerEnter2D("OnTriggerEnter2D", MessageIdentifier::kSendToScripts, ClassID::Collider2D);
MessageIdentifier kOnTriggerExit2D("OnTriggerExit2D", MessageIdentifier::kSendToScripts, ClassID::Collider2D);
MessageIdentifier kOnTriggerStay2D("OnTriggerStay2D", MessageIdentifier::kSendToScripts, ClassID::Collider2D);
MessageIdentifier kOnJointBreak("OnJointBreak", MessageIdentifier::kSendToScripts, kMessageParameterFloat);
// Without kSendToScripts a default handler does not make a class support the message; the class
// needs a handler for this ID, its own or an inherited one.
MessageIdentifier kOnTransformChanged("OnTransformChanged", MessageIdentifier::kNoOptions, kMessageParameterInt);
MessageIdentifier kOnParticleCollision("OnParticleCollision", MessageIdentifier::kSendToScripts, ClassID::GameObject);
MessageIdentifier kOnDidModifyMeshValidity("OnDidModifyMeshValidity", MessageIdentifier::kNoOptions, kMessageParameterNone);
MessageIdentifier kOnDidModifyMeshDelete("OnDidModifyMeshDelete", MessageIdentifier::kNoOptions, ClassID::Mesh);
MessageIdentifier kOnDidModifyMeshBounds("OnDidModifyMeshBounds", MessageIdentifier::kNoOptions, kMessageParameterNone);
// Numbered ahead of the three longer names declared above it: a proper prefix sorts first, and
// declaration order has no effect on the IDs.
MessageIdentifier kOnDidModifyMesh("OnDidModifyMesh", MessageIdentifier::kNoOptions, kMessageParameterNone);
MessageIdentifier kOnLayersChanged("OnLayersChanged", MessageIdentifier::kNoOptions, kMessageParameterNone);
// kDontNumber leaves this ID at -1, so RegisterMessageCallback asserts and refuses it,
// SupportsMessage answers false and InvokeMessage does nothing.
MessageIdentifier kOnDestroyedComponent("OnDestroyedComponent", MessageIdentifier::kDontNumber, kMessageParameterNone);
MessageIdentifier kOnDidAddComponent("OnDidAddComponent", MessageIdentifier::kNoOptions, ClassID::Component);
MessageIdentifier kOnBecameVisible("OnBecameVisible", MessageIdentifier::kSendToScripts, kMessageParameterNone);
MessageIdentifier kOnBecameInvisible("OnBecameInvisible", MessageIdentifier::kSendToScripts, kMessageParameterNone);
// The options are bits: 1 | 4 gives 5. Supports tests the kSendToScripts bit alone, so the flag
// for disabled scripts has no influence on the support matrix.
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", MessageIdentifier::kSendToScripts | MessageIdentifier::kDontSendToDisabledScripts, kMessageParameterNone);
MessageIdentifier kOnPreCull("OnPreCull", MessageIdentifier::kSendToScripts | MessageIdentifier::kDontSendToDisabledScripts, kMessageParameterNone);
MessageIdentifier kOnPostRender("OnPostRender", MessageIdentifier::kSendToScripts | MessageIdentifier::kDontSendToDisabledScripts, kMessageParameterNone);
MessageIdentifier kOnPreRender("OnPreRender", MessageIdentifier::kSendToScripts | MessageIdentifier::kDontSendToDisabledScripts, kMessageParameterNone);
// With this type the managed object travels in MessageData::scriptObject rather than in the value
// union.
MessageIdentifier kOnControllerColliderHit("OnControllerColliderHit", MessageIdentifier::kSendToScripts, kMessageParameterScriptObject);
MessageIdentifier kOnAnimatorMove("OnAnimatorMove", MessageIdentifier::kSendToScripts | MessageIdentifier::kDontSendToDisabledScripts, kMessageParameterNone);
// Counterpart of the message above: that one can reach script behaviours and carries no data,
// while this one reaches only handlers registered for it and carries an AnimatorMoveRecord.
MessageIdentifier kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", MessageIdentifier::kNoOptions, kMessageParameterRootMotion);
MessageIdentifier kOnAnimatorIK("OnAnimatorIK", MessageIdentifier::kSendToScripts | MessageIdentifier::kDontSendToDisabledScripts, kMessageParameterInt);
// Upper-case F sorts before O, so among the names here this one gets the lowest ID although it is
// declared late.
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", MessageIdentifier::kNoOptions, kMessageParameterNone);
MessageIdentifier kRecreateRigidBodyDependencies2D("RecreateRigidBodyDependencies2D", MessageIdentifier::kNoOptions, ClassID::Rigidbody2D);
// The value is sent as an int, and the fourth argument names the script type it is shown as. The
// check of a handler's type compares only the int code; the name matters to NumberMessages, which
// logs a conflict when two declarations of one message differ in it.
MessageIdentifier kOnServerInitialized("OnServerInitialized", MessageIdentifier::kSendToScripts, kMessageParameterInt, "NetworkPlayer");
MessageIdentifier kOnPlayerConnected("OnPlayerConnected", MessageIdentifier::kSendToScripts, kMessageParameterInt, "NetworkPlayer");
MessageIdentifier kOnConnectedToServer("OnConnectedToServer", MessageIdentifier::kSendToScripts, kMessageParameterNone);
MessageIdentifier kOnPlayerDisconnected("OnPlayerDisconnected", MessageIdentifier::kSendToScripts, kMessageParameterInt, "NetworkPlayer");
MessageIdentifier kOnDisconnectedFromServer("OnDisconnectedFromServer", MessageIdentifier::kSendToScripts, kMessageParameterInt, "NetworkDisconnection");
MessageIdentifier kOnFailedToConnect("OnFailedToConnect", MessageIdentifier::kSendToScripts, kMessageParameterInt, "NetworkConnectionError");
MessageIdentifier kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", MessageIdentifier::kSendToScripts, kMessageParameterInt, "NetworkConnectionError");
MessageIdentifier kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", MessageIdentifier::kSendToScripts, kMessageParameterInt, "NetworkDisconnection");
MessageIdentifier kOnMasterServerEvent("OnMasterServerEvent", MessageIdentifier::kSendToScripts, kMessageParameterInt, "MasterServerEvent");
MessageIdentifier kOnLevelWasLoaded("OnLevelWasLoaded", MessageIdentifier::kSendToScripts, kMessageParameterInt);
MessageIdentifier kOnApplicationPause("OnApplicationPause", MessageIdentifier::kSendToScripts, kMessageParameterBool);
MessageIdentifier kOnApplicationFocus("OnApplicationFocus", MessageIdentifier::kSendToScripts, kMessageParameterBool);
MessageIdentifier kOnApplicationQuit("OnApplicationQuit", MessageIdentifier::kSendToScripts, kMessageParameterNone);
MessageIdentifier kOnTerrainChanged("OnTerrainChanged", MessageIdentifier::kSendToScripts, kMessageParameterInt, "TerrainChangedFlags");
// Among the names here this one and the next sort last, since S follows F, O and R. The e before h
// then puts Set ahead of Shift.
MessageIdentifier kSetLightmapIndex("SetLightmapIndex", MessageIdentifier::kSendToScripts, kMessageParameterInt);
MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", MessageIdentifier::kSendToScripts, kMessageParameterInt);
MessageIdentifier kOnDidModifyAnimatorController("OnDidModifyAnimatorController", MessageIdentifier::kNoOptions, kMessageParameterNone);
MessageIdentifier kOnDidModifyMotion("OnDidModifyMotion", MessageIdentifier::kNoOptions, kMessageParameterNone);
// Here kDontSendToDisabledScripts stands without kSendToScripts: 4 & 1 is 0, so a default handler
// gives no support and only handlers registered for this ID receive the velocity.
MessageIdentifier kOnDidVelocityChange("OnDidVelocityChange", MessageIdentifier::kDontSendToDisabledScripts, kMessageParameterVector3);
MessageIdentifier kOnDidModifyAvatar("OnDidModifyAvatar", MessageIdentifier::kNoOptions, kMessageParameterNone);
MessageIdentifier kOnRectTransformRemoved("OnRectTransformRemoved", MessageIdentifier::kSendToScripts, kMessageParameterNone);
MessageIdentifier kOnRectTransformDimensionsChange("OnRectTransformDimensionsChange", MessageIdentifier::kSendToScripts, kMessageParameterNone);
// clang-format on
