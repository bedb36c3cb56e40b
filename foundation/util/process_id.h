#pragma once
// The process's id, asked of the kernel once and again only in a child of fork(): the
// C library no longer keeps it, and the redo log and the temporary file names ask for it
// at every write.

#include <sys/types.h>

pid_t CurrentProcessId();
