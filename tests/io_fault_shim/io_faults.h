#pragma once

// What tests/io_fault_shim/io_fault_shim.cpp offers a test process it is loaded into (LD_PRELOAD):
// the next call of `call` ("write", "fsync", "ftruncate", "rename", "close" or "look") on a file
// below `folder` fails with `error`; a write failed with 0 takes nothing. A write is write or
// pwrite; a close is that of a file open for writing; a look is fstatat or lstat of a name.
// "fsync-folder" fails the next flush of a folder, and from then on every write below `folder`
// fails with EIO, until the shim is armed again ("" disarms it).
extern "C" void quillsongFailNext(const char *call, const char *folder, int error);
