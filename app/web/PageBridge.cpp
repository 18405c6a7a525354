/*
 * Carries calls from C++ into functions the page has put on Module, through one EM_JS stub for
 * each crossing. The wrappers in app::page turn C++ types into the numbers and pointers a stub can
 * take, and the stubs turn those into JavaScript values. Text going out is read from the program's
 * memory during the call; the level link is the one text that comes back, through a buffer the
 * caller provides.
 */
#include "app/web/PageBridge.h"

#include <emscripten/emscripten.h>

// The page's half of each call lives in web/pre.js, so the page can be read in one place.
// The bodies are JavaScript, which the formatter would mangle.
// clang-format off
EM_JS(void, brickloop_page_write_back, (), { Module['brickloopWriteBack'](); });
EM_JS(void, brickloop_page_first_frame, (), { Module['brickloopFirstFrame'](); });
// The flag crosses as an int; the double negation gives the page a real boolean.
EM_JS(void, brickloop_page_at_menu, (int atMenu), { Module['brickloopAtMenu'](!!atMenu); });
EM_JS(void, brickloop_page_fail, (const char* message),
      { Module['brickloopFail'](UTF8ToString(message)); });
// JSON.parse throws on malformed text before the assignment, so the previous status would stay in
// place.
EM_JS(void, brickloop_page_status, (const char* json),
      { Module['gameStatus'] = JSON.parse(UTF8ToString(json)); });
EM_JS(void, brickloop_page_arm_back, (), { Module['brickloopArmBack'](); });
EM_JS(void, brickloop_page_disarm_back, (), { Module['brickloopDisarmBack'](); });
EM_JS(void, brickloop_page_console, (int level, const char* text), {
    var line = UTF8ToString(text);
    if (level >= 2) console.error(line);
    else if (level == 1) console.warn(line);
    else console.log(line);
});
// The rectangle is relative to the viewport and moves with scrolling or layout, so it is read
// afresh on each call.
EM_JS(double, brickloop_page_canvas_left, (), {
    return Module['canvas'].getBoundingClientRect().left;
});
EM_JS(double, brickloop_page_canvas_top, (), {
    return Module['canvas'].getBoundingClientRect().top;
});
// Emscripten's OpenAL keeps its contexts in AL.contexts, each with its Web Audio context.
EM_JS(void, brickloop_page_audio_started, (int context, double madeInMs), {
    var ctx = typeof AL !== 'undefined' && AL.contexts ? AL.contexts[context] : null;
    Module['brickloopAudioStarted'](ctx ? ctx.audioCtx : null, madeInMs);
});
EM_JS(void, brickloop_page_audio_cue, (const char* name),
      { Module['brickloopAudioCue'](UTF8ToString(name)); });
EM_JS(void, brickloop_page_vibrate, (int milliseconds), { Module['brickloopVibrate'](milliseconds); });
// Asked twice: once for the length in bytes, then with room for it.
EM_JS(int, brickloop_page_level_link, (char* buffer, int size), {
    var link = Module['brickloopLevelLink']();
    if (size > 0) stringToUTF8(link, buffer, size);
    return lengthBytesUTF8(link);
});
// clang-format on

namespace app::page {

void WriteBackSaves() {
    brickloop_page_write_back();
}
void FirstFrameDrawn() {
    brickloop_page_first_frame();
}
void AtMenu(bool atMenu) {
    brickloop_page_at_menu(atMenu ? 1 : 0);
}
void Fail(const std::string& message) {
    brickloop_page_fail(message.c_str());
}
void PublishStatus(const std::string& json) {
    brickloop_page_status(json.c_str());
}
void ArmBackNavigation() {
    brickloop_page_arm_back();
}
void DisarmBackNavigation() {
    brickloop_page_disarm_back();
}
void Console(int level, const std::string& text) {
    brickloop_page_console(level, text.c_str());
}
void CanvasOrigin(double& left, double& top) {
    left = brickloop_page_canvas_left();
    top = brickloop_page_canvas_top();
}
void AudioStarted(int context, double madeInMs) {
    // A number without an entry in AL.contexts, or a build where AL is absent, reaches the page as
    // a null audio context.
    brickloop_page_audio_started(context, madeInMs);
}
void AudioCue(const std::string& name) {
    brickloop_page_audio_cue(name.c_str());
}
void Vibrate(int milliseconds) {
    brickloop_page_vibrate(milliseconds);
}
std::string LevelLinkFragment() {
    // With size 0 the stub leaves the null buffer alone and only returns the byte count, without
    // the terminating zero.
    std::string link(static_cast<size_t>(brickloop_page_level_link(nullptr, 0)), '\0');
    // The extra byte is for the zero stringToUTF8 appends: "#level=ab" has 9 bytes, so 10 are
    // offered and the zero lands on the string's own terminator. Without it the last character
    // would be cut off.
    if (!link.empty()) brickloop_page_level_link(link.data(), static_cast<int>(link.size()) + 1);
    return link;
}

}  // namespace app::page
