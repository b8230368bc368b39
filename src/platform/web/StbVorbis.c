/* The Ogg Vorbis decoder of the browser's audio device, compiled once here. */
#include <stb_vorbis.h>
