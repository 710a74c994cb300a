#pragma once
// The process's memory between long jobs. The C library keeps what the
// threads free in their own arenas; a month's run frees hundreds of
// megabytes of texts and buffers on a couple of dozen threads, and without
// these the process would keep most of it and grow from run to run.

// At start-up, before the first worker thread: blocks of 1 MB and more are
// taken from and given back to the system one by one, and an arena gives
// back its free end above 4 MB at once. By default the library raises both
// bounds (up to 32 and 64 MB) after freeing a large block, after which the
// buffers of the readers and writers stay in the arenas of the threads that
// used them.
void ConfiguraAlocador();

// Gives back to the system the free memory of every arena: at the end of a
// job that freed a lot, once its threads are idle.
void DevolveMemoria();
