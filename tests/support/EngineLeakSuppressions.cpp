// Linked into the test programs that run the embedded database engine. The Firebird client opens
// its character-set converters (iconv) once per process and keeps them in memory of its own pools,
// which LeakSanitizer does not scan, so they look lost at exit. Only those are let through: every
// other leak in these programs still fails the test.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:iconv_open\n";
}
