/*
 * Takes the resident page count from the second field of statm and scales it: 2,560 pages of 4,096
 * bytes give 10,240 KiB.
 */
#include "resident.h"

#include <cstdio>
#include <unistd.h>

long residentKiB()
{
    std::FILE *file = std::fopen("/proc/self/statm", "r");
    if (!file) {
        return 0;
    }
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &size, &resident);
    std::fclose(file);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}
