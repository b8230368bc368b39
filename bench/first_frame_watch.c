/* Times a program's first frame on an Xvfb screen: starts the command, watches the screen's pixels (the file Xvfb
   -fbdir keeps them in, mapped into memory) until a given share of a grid of points shows the frame's colour,
   then waits for the program's end. Prints "FIRST EXIT CPU" in milliseconds from just before the program was
   started (FIRST is -1 when the colour never showed), the CPU time being the program's user and system time.

       first_frame_watch SCREEN_FILE WIDTH HEIGHT R G B MIN_POINTS -- COMMAND [ARGUMENT...]

   The points are every 4th pixel of every 4th row of the screen; a point shows the colour when each of its
   components is within 3 of it. Built by bench/player_first_frame.py. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec * 1e-6;
}

static int Near(int a, int b) {
    return a - b <= 3 && b - a <= 3;
}

int main(int argc, char** argv) {
    if (argc < 10 || strcmp(argv[8], "--") != 0) {
        fprintf(stderr, "usage: first_frame_watch SCREEN_FILE WIDTH HEIGHT R G B MIN_POINTS -- COMMAND...\n");
        return 2;
    }
    const long w = atol(argv[2]), h = atol(argv[3]), min = atol(argv[7]);
    const int r = atoi(argv[4]), g = atoi(argv[5]), b = atoi(argv[6]);
    const int fd = open(argv[1], O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size < w * h * 4) {
        perror(argv[1]);
        return 2;
    }
    const unsigned char* file = mmap(NULL, (size_t)st.st_size, PROT_READ, MAP_SHARED, fd, 0);
    if (file == MAP_FAILED) {
        perror("mmap");
        return 2;
    }
    /* The pixels (blue, green, red, unused) end the file, after its header and colour map. */
    const unsigned char* pixels = file + st.st_size - w * h * 4;
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[9], argv + 9);
        perror(argv[9]);
        _exit(127);
    }
    double first = -1;
    int status = 0;
    struct rusage usage;
    for (;;) {
        if (first < 0) {
            long shown = 0;
            for (long y = 0; y < h; y += 4)
                for (long x = 0; x < w; x += 4) {
                    const unsigned char* p = pixels + (y * w + x) * 4;
                    shown += Near(p[0], b) && Near(p[1], g) && Near(p[2], r);
                }
            if (shown >= min)
                first = Now() - start;
        }
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        const struct timespec pause = {0, 100000};
        nanosleep(&pause, NULL);
    }
    const double end = Now() - start;
    const double cpu = (double)usage.ru_utime.tv_sec * 1e3 + (double)usage.ru_utime.tv_usec * 1e-3 +
                       (double)usage.ru_stime.tv_sec * 1e3 + (double)usage.ru_stime.tv_usec * 1e-3;
    printf("%.2f %.2f %.2f\n", first, end, cpu);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
