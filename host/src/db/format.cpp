// format.cpp - the file format the database was given.
#include "db/format.h"

#include <cstdio>
#include <cstdlib>

namespace brimlo::db {

namespace {
const Format* g_format = nullptr;
}  // namespace

void install_format(const Format& format) { g_format = &format; }

const Format& format() {
  if (!g_format) {
    // Only a host library built without its file format gets here.
    std::fputs("brimlo: no drawing file format is installed\n", stderr);
    std::abort();
  }
  return *g_format;
}

}  // namespace brimlo::db
