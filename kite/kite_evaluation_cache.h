#pragma once
#include <cstdint>

// The evaluation of boards the search has already scored.  EvaluateDiscs is a
// function of the discs alone, so a remembered value is the value itself;
// the root's re-searches and transposed move orders meet the same leaves
// again, and each leaf costs about as much as the rest of its node.
int CachedEvaluateDiscs(uint64_t plus, uint64_t minus);

// Starts a search with nothing remembered, so each search costs the same
// whatever ran before it.
void ForgetEvaluations();
