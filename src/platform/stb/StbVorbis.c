/* The Ogg Vorbis decoder of the audio devices without one of their own (browser, Windows), compiled once here. */
#include <stb_vorbis.h>
