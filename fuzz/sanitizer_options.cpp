// Linked into every fuzz target. The libraries are built without
// -fno-sanitize-recover, so undefined behaviour would only print a report and
// carry on; stopping at the first one makes libFuzzer keep the input.

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
