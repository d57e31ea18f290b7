/* Drains a FIFO at a fixed byte rate, as a sound card takes its samples: the output device of
   the application tests. ALSA's file plug-in writes the application's output into the FIFO;
   once the pipe is full, the write blocks until this reader has taken more, so the
   application's audio thread runs at the device rate instead of spinning.

   paced_drain FIFO BYTES_PER_SECOND STATUS_FILE

   It opens FIFO for reading (waiting for a writer), takes 10 ms worth of bytes at a time on
   deadlines of the monotonic clock, and opens it again whenever the writer closes it (the
   application may reopen its device). STATUS_FILE is rewritten about every 100 ms with a line
   "BYTES NANOSECONDS": the bytes taken so far and the monotonic clock's time when the count was
   written, so that the rate between two lines does not depend on when they were read. A line on
   stderr tells each writer's end.
   It ends on SIGTERM or when the process that started it ends. */

#define _GNU_SOURCE

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

enum
{
    chunksPerSecond = 100,
    statusEveryChunks = 10,
    /* The pipe holds this much (the kernel's smallest is a page): a real device's buffer, not
       the default 64 KiB that would let the writer run a third of a second ahead. */
    pipeBytes = 8192
};

/* Behind its deadline by more than this (the writer paused, or this process did not run), the
   reader starts counting afresh instead of catching up in a burst, as a device plays on. */
static const long long maxLagNs = 50000000LL;

static long long nowNs (void)
{
    struct timespec t;
    clock_gettime (CLOCK_MONOTONIC, &t);
    return (long long) t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* When the given number of bytes, taken from the anchor time on, have played. */
static long long deadlineAfter (long long anchorNs, unsigned long long bytes, long long bytesPerSecond)
{
    return anchorNs + (long long) ((double) bytes * 1e9 / (double) bytesPerSecond);
}

static void sleepUntil (long long deadlineNs)
{
    struct timespec t;
    t.tv_sec = (time_t) (deadlineNs / 1000000000LL);
    t.tv_nsec = (long) (deadlineNs % 1000000000LL);
    while (clock_nanosleep (CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) == EINTR)
        ;
}

/* Writes the count and the monotonic time to a temporary file and renames it over
   STATUS_FILE, so a reader of the status never sees half a line. */
static void writeStatus (const char* path, const char* tempPath, unsigned long long total)
{
    FILE* f = fopen (tempPath, "w");
    if (f == NULL)
        return;
    fprintf (f, "%llu %lld\n", total, nowNs());
    if (fclose (f) == 0)
        rename (tempPath, path);
}

/* Reads up to wanted bytes, waiting for more until wanted have come or the writer has closed;
   returns how many came, or -1 on an error. */
static long readChunk (int fd, char* buffer, long wanted)
{
    long got = 0;
    while (got < wanted)
    {
        const ssize_t n = read (fd, buffer + got, (size_t) (wanted - got));
        if (n == 0)
            break;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return -1;
        }
        got += n;
    }
    return got;
}

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        fprintf (stderr, "usage: %s FIFO BYTES_PER_SECOND STATUS_FILE\n", argv[0]);
        return 2;
    }

    const char* fifo = argv[1];
    const long long bytesPerSecond = atoll (argv[2]);
    const char* statusPath = argv[3];
    if (bytesPerSecond < chunksPerSecond)
    {
        fprintf (stderr, "paced_drain: rate %s too low\n", argv[2]);
        return 2;
    }

    /* Ends with the test script that started it, even when the script is killed outright. */
    prctl (PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1)
        return 0;

    char tempPath[4096];
    snprintf (tempPath, sizeof tempPath, "%s.tmp", statusPath);

    const long chunk = (long) (bytesPerSecond / chunksPerSecond);
    char* buffer = malloc ((size_t) chunk);
    if (buffer == NULL)
        return 1;

    unsigned long long total = 0;
    writeStatus (statusPath, tempPath, total);

    for (;;)
    {
        const int fd = open (fifo, O_RDONLY);
        if (fd < 0)
        {
            if (errno == EINTR)
                continue;
            fprintf (stderr, "paced_drain: cannot open %s: %s\n", fifo, strerror (errno));
            return 1;
        }
        fcntl (fd, F_SETPIPE_SZ, pipeBytes); /* best effort: refused when more is already queued */

        unsigned long long session = 0;
        unsigned long long sinceAnchor = 0;
        long long anchor = nowNs();
        int chunks = 0;

        for (;;)
        {
            const long got = readChunk (fd, buffer, chunk);
            if (got < 0)
            {
                fprintf (stderr, "paced_drain: read: %s\n", strerror (errno));
                return 1;
            }
            session += (unsigned long long) got;
            total += (unsigned long long) got;
            if (++chunks % statusEveryChunks == 0 || got < chunk)
                writeStatus (statusPath, tempPath, total);
            if (got < chunk)
                break; /* the writer closed the FIFO */

            /* The chunk just taken plays until this deadline. */
            sinceAnchor += (unsigned long long) got;
            const long long now = nowNs();
            if (now - deadlineAfter (anchor, sinceAnchor, bytesPerSecond) > maxLagNs)
            {
                anchor = now;
                sinceAnchor = (unsigned long long) got;
            }
            sleepUntil (deadlineAfter (anchor, sinceAnchor, bytesPerSecond));
        }

        close (fd);
        fprintf (stderr, "paced_drain: writer closed after %llu bytes\n", session);
    }
}
