// Linked into every fuzz target: what makes a run cheaper without changing
// what it checks.

// AddressSanitizer keeps freed memory aside for a while (its quarantine) to
// catch a use after free. At its default of 256 MB, the runs' allocations
// keep walking into pages the process has not touched yet (an eighth of a
// store run went to page faults), and at 16 MB each allocation's header was
// still a cache miss (a fifth of a store run). 1 MB still holds thousands
// of frees, far more than a run reaches back to a freed object.
// ASAN_OPTIONS set by the caller win over this.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=1"; }

// The runs' folder is in memory wherever the system offers it (FuzzCheck.h),
// where syncing a file has nothing to do but still costs a system call, and
// system calls are dear in the virtual machines that run the suite: a saved
// setting or store costs several. The app's code and SQLite sync through
// these; here they answer success at once, as the memory file system would.
// Durability is not what a fuzz run checks, on a disk either.
extern "C" int fsync(int) { return 0; }
extern "C" int fdatasync(int) { return 0; }
