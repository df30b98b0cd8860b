/*
 * Reads the second field of /proc/self/statm, a count of pages, and converts it to kilobytes.
 */
#include "soak/resident_memory.h"

#include <unistd.h>

#include <fstream>

std::int64_t resident_kb()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t total_pages = 0, resident_pages = 0;
    if (!(statm >> total_pages >> resident_pages)) return -1;
    // With 4096-byte pages the factor is 4, so 1000 pages give 4000 KB.
    return resident_pages * (sysconf(_SC_PAGESIZE) / 1024);
}
