// Linked into the test programs that run the embedded database engine. The Firebird client opens
// its character-set converters (iconv) once per process and keeps them in memory of its own pools,
// which LeakSanitizer does not scan, so they look lost at exit. Only those are let through: every
// other leak in these programs still fails the test.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:iconv_open\n";
}

// Once the engine has converted a file name under a UTF-8 locale (the locale every program of the
// toolset runs in), LeakSanitizer misreads the dynamic thread-local blocks of the engine's plug-ins
// and dies at exit ("Tracer caught signal 11") instead of checking. Not intercepting
// __tls_get_addr keeps it off those blocks; every heap block is still checked.
extern "C" const char *__asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
