// Linked into the test programs that run the embedded database engine: LeakSanitizer cannot follow
// the engine's own threads and reports its process-long allocations, so leak detection is off
// there. AddressSanitizer's other checks stay on.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}
