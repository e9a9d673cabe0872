// A module that is no server: it exports nothing a class object could come from.
extern "C" __attribute__((visibility("default"))) int OkuNoExportValue() {
    return 1;
}
