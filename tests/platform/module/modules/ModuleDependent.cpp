// A module without resources that links module B: B's symbols are within reach of a
// lookup through this module's handle, yet none of them is this module's.
extern "C" const char* TestModuleName();

extern "C" const char* DependentName() {
    return TestModuleName();
}
