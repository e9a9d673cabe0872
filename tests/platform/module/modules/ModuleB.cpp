// Test module B: resources with the ids of module A, and no entry point.
extern "C" const char* TestModuleName() {
    return "B";
}
