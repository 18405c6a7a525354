#pragma once

#include <string>

// The calls from the game's front end into the page around it (web/index.html, web/pre.js).
namespace app::page {

/// Writes the save folder back to the browser's storage. Calls made while a write is running
/// are folded into one more write after it.
void WriteBackSaves();
/// The canvas showed its first frame: the loading screen goes.
void FirstFrameDrawn();
/// The game came to its menu or left it for a level (the page reloads for a new build of itself
/// only at the menu).
void AtMenu(bool atMenu);
/// The game cannot go on: the page shows `message` instead of the canvas.
void Fail(const std::string& message);
/// What the page reports of the game (Module.gameStatus), as a JSON object.
void PublishStatus(const std::string& json);
/// The browser's next back navigation comes to the game as its back key instead of leaving the
/// page (the page adds an entry to the browser's history for it).
void ArmBackNavigation();
/// Takes the entry ArmBackNavigation added out of the browser's history again, without a back
/// key for the game: the next back navigation leaves the page.
void DisarmBackNavigation();
/// A line of the game's log on the browser's console: 0 information, 1 warning, 2 error.
void Console(int level, const std::string& text);
/// Top-left corner of the canvas in CSS pixels of the window.
void CanvasOrigin(double& left, double& top);
/// The game's sound plays on this OpenAL context: the page starts its audio context on the first
/// tap (browsers let none start before) and counts what plays (Module.audio). `madeInMs` is the
/// time the sounds took to make.
void AudioStarted(int context, double madeInMs);
/// A clip started playing.
void AudioCue(const std::string& name);
/// A short pulse of the vibration motor, where the browser has one.
void Vibrate(int milliseconds);
/// The fragment of the page's address when it carries a level link ("#level=..."), else "".
std::string LevelLinkFragment();

}  // namespace app::page
