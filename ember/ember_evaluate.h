#pragma once
#include "ember/ember_successors.h"

// Static score of the node's board from the own colour's side: mobility, own
// discs, squares next to empty corners, edge runs from the corners, corners.
int32_t EvaluateNode(const SuccessorNode* node);
