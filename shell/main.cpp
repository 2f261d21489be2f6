// main.cpp - the brimlo program: opens a drawing and saves it elsewhere.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "brimlo/brimlo_db.h"

namespace {

std::wstring widen(const char* s) {
  std::wstring out;
  std::mbstate_t state{};
  std::size_t n = std::mbsrtowcs(nullptr, &s, 0, &state);
  if (n == static_cast<std::size_t>(-1)) {
    for (const char* p = s; *p; ++p) out.push_back(static_cast<unsigned char>(*p));
    return out;
  }
  out.resize(n);
  std::mbsrtowcs(out.data(), &s, n, &state);
  return out;
}

int usage() {
  std::fprintf(stderr, "usage: brimlo DRAWING -o OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (std::setlocale(LC_CTYPE, nullptr) == std::string("C")) std::setlocale(LC_CTYPE, "C.UTF-8");
  const char* input = nullptr;
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    if ((!std::strcmp(argv[i], "-o") || !std::strcmp(argv[i], "--save-as")) && i + 1 < argc) output = argv[++i];
    else if (argv[i][0] == '-') return usage();
    else if (!input) input = argv[i];
    else return usage();
  }
  if (!input || !output) return usage();
  BmDbDatabase db(false, true);
  if (Brim::ErrorStatus s = db.readDwgFile(widen(input).c_str()); s != Brim::eOk) {
    std::fprintf(stderr, "brimlo: %ls\n", db.lastReadError().c_str());
    return 2;
  }
  if (Brim::ErrorStatus s = db.saveAs(widen(output).c_str()); s != Brim::eOk) {
    std::fprintf(stderr, "brimlo: %s: %ls\n", output, brimErrorStatusText(s));
    return 2;
  }
  return 0;
}
