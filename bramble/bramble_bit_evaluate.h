#pragma once
// BrambleEvaluate on the two disc sets: the same score from set operations
// and small tables instead of walks over the board.
#include <cstdint>

// The score of the position (`own` Bramble's discs, `opponent` the other
// side's) with `listed` the squares of the CandidateList that the mobility
// and exclusive-square terms look at.  Equal to BrambleEvaluate on the same
// board and list.
int BrambleEvaluateBits(uint64_t own, uint64_t opponent, uint64_t listed);
