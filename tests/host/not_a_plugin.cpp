// A shared library that is not a plug-in: it exports neither think function.
extern "C" __attribute__((visibility("default"))) int NotAThinkFunction() { return 7; }
