// The web page's program. The page (web/index.html, web/pre.js) has loaded the save folder from
// the browser's storage before main runs.
#include <emscripten/emscripten.h>

#include "app/web/WebFrontEnd.h"

extern "C" {

/// Called by the page on pagehide and pageshow, which mobile browsers send where they send no
/// visibility change (a tab closed or put into the page cache).
EMSCRIPTEN_KEEPALIVE void brickloop_page_hidden(int hidden) {
    if (app::WebFrontEnd* front = app::WebFrontEnd::instance()) front->PageHidden(hidden != 0);
}

/// Called by the page when the browser's back navigation used the entry the game asked for.
EMSCRIPTEN_KEEPALIVE void brickloop_back_navigation() {
    if (app::WebFrontEnd* front = app::WebFrontEnd::instance()) front->BackNavigation();
}
}

int main() {
    return app::WebFrontEnd::Run();
}
