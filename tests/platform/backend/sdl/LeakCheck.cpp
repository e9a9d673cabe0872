// The leak checker can only name a leak inside a library that is still loaded, and SDL
// unloads the display libraries it opened when it stops; so in these programs nothing
// is unloaded, and the session bus library's own leak at exit is left to its authors.

extern "C" int dlclose(void*) {
    return 0;
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
