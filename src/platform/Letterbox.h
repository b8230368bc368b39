// Letterbox: where the game's picture goes in a window of another size, and how window points map to game
// points and back. Pure arithmetic, shared by every backend that shows the game's picture scaled.
#pragma once

// How the player presents the game's picture; chosen on the command line, the same for every backend.
struct PresentationOptions {
    bool fullscreen = false;   // start in full screen on the desktop mode
    unsigned scale = 1;        // the windowed window opens at this multiple of the game's size
    bool integerScale = false; // the picture is scaled by whole factors only (pixel art stays crisp)
    bool playerKeys = true;    // F11, Alt+Enter and F12 act on the player as well as reaching the game
};

// The picture's rectangle in window pixels.
struct PictureRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// The picture of a gameW x gameH game in a windowW x windowH window: as large as fits with the game's aspect
// kept, centred (the rest are the bars). With integerScale the factor is the largest whole number that fits,
// or the fitting fraction when even 1 does not fit. At a window of the game's own size it is the whole window.
PictureRect FitPicture(unsigned gameW, unsigned gameH, unsigned windowW, unsigned windowH, bool integerScale);

// A window pixel seen in game pixels. Positions in the bars are clamped to the picture's nearest edge pixel;
// `inside` says whether the point was on the picture.
struct GamePoint {
    int x = 0, y = 0;
    bool inside = false;
};
GamePoint WindowToGame(const PictureRect& picture, unsigned gameW, unsigned gameH, int windowX, int windowY);

// The window pixel showing the centre of a game pixel (game points outside the game are allowed and land
// outside the picture). For a picture at least as large as the game, WindowToGame gives the game point back.
struct WindowPoint {
    int x = 0, y = 0;
};
WindowPoint GameToWindow(const PictureRect& picture, unsigned gameW, unsigned gameH, int gameX, int gameY);
