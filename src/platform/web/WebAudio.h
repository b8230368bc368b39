// The browser's audio device: opened once by the page's entry point; voices then play on it.
#pragma once

// Opens the browser's audio output (Web Audio through OpenAL). False when the browser gives none: the page
// then plays on the silent backend. Its context is made when the first sound plays.
bool OpenWebAudio();
// Lets sound out: browsers hold audio back until the person clicks or presses a key on the page.
void ResumeWebAudio();
