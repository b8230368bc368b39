// A message for the person in front of the screen, in a window of its own: what the player says when it cannot do
// what it was started for, to someone who sees no log.
#pragma once

#include <string>

// Shows `text` (UTF-8; paragraphs separated by an empty line, the first one saying what is wrong) under `title`,
// and waits until the person closes it: a click, Escape, Enter or the window's close button. False when no window
// could be shown.
bool ShowMessageWindow(const std::string& title, const std::string& text);
