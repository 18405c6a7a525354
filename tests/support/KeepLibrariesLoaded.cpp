// Preloaded into the GL tests of a sanitizer build (support/keep-libraries-loaded). The GL
// driver that the window system loads at run time is unloaded again before the leak check at
// exit; the check then no longer sees the driver's own references to what it allocated and
// reports all of it as lost. With no library ever unloaded the check sees them, and still
// reports what the game and the renderer lose.
extern "C" int dlclose(void*) {
    return 0;
}
