// Losses inside the libraries beneath the storage read road, which the sanitizer's leak check would
// report at exit: avro-c keeps the buffer of a string that runs past its block's end (the read fails
// and hands nothing back), and the RPC library's resolver (c-ares) keeps a few bytes of a channel
// it gave up. Their frames have no frame pointers, so a report names only the library.
#ifdef ORVEX_TEST_SANITIZED
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libavro.so\nleak:libcares.so\n";
}
#endif
