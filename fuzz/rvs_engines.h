#pragma once
// The Rvs engines the fuzzers drive, through their RvsThink bodies.
#include "kite/kite_think.h"
#include "otter/otter_engine.h"

struct RvsEngine {
  const char* name;
  const char* (*think)(const char* position_string);
};

inline const RvsEngine kRvsEngines[] = {
    {"Kite", KiteThink},
    {"Otter", OtterThink},
};
