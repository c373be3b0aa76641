// Linked into the test programs that run the embedded database engine. The Firebird client opens
// its character-set converters (iconv) once per process and keeps them in memory of its own pools,
// which LeakSanitizer does not scan, so they look lost at exit. Only those are let through: every
// other leak in these programs still fails the test.
//
// The engine's plug-ins are loaded and unloaded at run time with thread-local storage of their
// own; the leak check of this compiler's runtime can stop on a stale block of that storage at
// exit ("Tracer caught signal 11"), depending on nothing but where the program's code lies. So
// thread-local storage is not scanned: that can only report more, never hide a leak, and the two
// blocks it then reports are the dynamic loader's and GLib's own, held in thread-local storage.
extern "C" const char *__lsan_default_options()
{
    return "use_tls=0";
}

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:iconv_open\n"
           "leak:_dl_map_object_deps\n"
           "leak:libglib-2.0.so\n";
}

// Once the engine has converted a file name under a UTF-8 locale (the locale every program of the
// toolset runs in), LeakSanitizer misreads the dynamic thread-local blocks of the engine's plug-ins
// and dies at exit ("Tracer caught signal 11") instead of checking. Not intercepting
// __tls_get_addr keeps it off those blocks; every heap block is still checked.
extern "C" const char *__asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
