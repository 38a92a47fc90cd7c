#pragma once

// What tests/io_fault_shim/io_fault_shim.cpp offers a test process it is loaded into (LD_PRELOAD):
// the next call of `call` ("write", "fsync", "ftruncate", "rename" or "close") on a file below
// `folder` fails with `error`; a write failed with 0 takes nothing. A write is write or pwrite; a
// close is that of a file open for writing.
extern "C" void quillsongFailNext(const char *call, const char *folder, int error);
