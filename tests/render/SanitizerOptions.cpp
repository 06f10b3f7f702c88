// Mesa's software rasteriser keeps worker threads alive past the end of a test, and the leak
// checker's tracer crashes on them now and then: the render tests keep AddressSanitizer's memory
// checks but leave out the leak check. (Read only by sanitizer builds; the other suites keep it.)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
