// libsndfile 1.2.0 leaks libvorbis's stream info when it refuses a malformed Ogg file (its error path
// skips vorbis_info_clear). The damaged-file tests hit that path on purpose; LeakSanitizer reads this list.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}
