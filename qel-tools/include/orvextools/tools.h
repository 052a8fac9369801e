// Process, file and text utilities.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "orvextools/abort.h"
#include "orvextools/defs.h"
#include "orvextools/strutil.h"

namespace Orvex {

// Symbolic name of an errno value ("ENOENT"); "" for 0, "Eunknown" outside the table.
const char* errname(int in_errno);
// File name (without directories) of the module holding the toolkit; null when unknown.
const char* GetModuleName();
// The calling thread's identifier as decimal text; null on failure.
const char* GetThreadID();
// The running program's file name; throws std::runtime_error when it cannot be read.
const char* getprogname();

// Leading NAME=VALUE arguments become environment variables (flag 1: overwrite, flag 2:
// lower-case names) and are removed; returns the new argument count. For command-line tools.
int envargs(char** io_argv, int in_flags);

void hexdumpf(FILE* in_out, const void* in_data, unsigned int in_len, const char* in_title);
// One dump row of up to 32 bytes (no title, no newline); returns its length. `out_row` holds
// at least ORVEX_HEXROW_MAX bytes.
enum : size_t { ORVEX_HEXROW_MAX = 2 + 33 + 1 + 32 * 3 + 1 + 1 };
size_t hexrow(char* out_row, const unsigned char* in_data, size_t in_len);

bool isdir(const char* in_path);
time_t filetime(const char* in_path, char in_which);
int rmpath(const char* in_path);
void dirents(const char* in_path, std::vector<std::string>& out_names);
void Split(const std::string& in_text, std::vector<std::string>& out_parts,
           const std::string& in_delimiters);
int charcount(const char* in_s, char in_c, int in_n);
int tm2day(const struct tm& in_t);
void day2tm(struct tm& out_t, int in_day);
int prettyint(char* out_buf, unsigned int in_v);
int prettybig(char* out_buf, uint64_t in_v);
int valvec_cmp(unsigned int in_count, const int* in_orders, const val_s* in_a, const val_s* in_b);
int valvec_len(const val_s* in_vals, unsigned int in_count);

// Process-unique 16-byte identifier: start time and sequence number, as two doubles.
struct UUID {
    unsigned char bytes[16];
};
void uuid_gen(UUID* out_uuid);

unsigned char* varbig_save(unsigned char* out_buf, uint64_t in_v);
const unsigned char* varbig_load(const unsigned char* in_buf, uint64_t* out_v,
                                 unsigned int in_avail);

// Calls the writer once per frame of the calling thread's stack.
void do_orvex_stack(void* in_context, StackLineWriter in_writer);
// "Current stack trace:" and one line per frame.
void orvex_stack(FILE* in_out);

// Message to stderr, then exit status 1. For command-line tools.
[[noreturn]] void die(const char* in_fmt, ...) ORVEX_PRINTF_LIKE(1, 2);

}  // namespace Orvex
