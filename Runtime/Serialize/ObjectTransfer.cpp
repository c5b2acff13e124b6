/*
 * Rebuilds an object's type tree by running its own transfer routine with a builder; an
 * unregistered class gets size 0.
 */
#include "Runtime/Serialize/ObjectTransfer.h"

void GenerateTypeTree(Object& object, TypeTreeNode& tree, TransferInstructionFlags flags)
{
    tree.Reset();
    const ClassRecord* record = FindClassRecord(object.GetClassID());
    TypeTreeBuilder builder(flags, tree, &object, record != nullptr ? record->size : 0);
    object.VirtualTransferTypeTree(builder);
}
