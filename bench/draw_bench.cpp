// draw_bench.cpp - reads a drawing with the host, writes the drawing view's
// SVG of its model space and prints how long each step took.
//
//   brimlo_draw_bench IN.dxf OUT.svg [RUNS]
//
// Prints "read_s=... svg_s=... bytes=..."; svg_s is the best of RUNS.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "brimlo/brimlo_db.h"
#include "render/svg_view.h"
#include "support/text.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: brimlo_draw_bench IN.dxf OUT.svg [RUNS]\n");
    return 2;
  }
  int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };

  auto t0 = Clock::now();
  BmDbDatabase db(false);
  Brim::ErrorStatus status = db.readDwgFile(brimlo::text::widen(argv[1]).c_str());
  auto t1 = Clock::now();
  if (status != Brim::eOk) {
    std::fprintf(stderr, "brimlo_draw_bench: cannot read %s: %s\n", argv[1],
                 brimlo::text::narrow(db.lastReadError()).c_str());
    return 1;
  }
  std::string svg;
  double best = 0;
  for (int i = 0; i < runs; ++i) {
    auto a = Clock::now();
    svg = brimlo::render::model_space_svg(db);
    double s = seconds(a, Clock::now());
    if (i == 0 || s < best) best = s;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << svg;
  if (!out) {
    std::fprintf(stderr, "brimlo_draw_bench: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("read_s=%.4f svg_s=%.4f bytes=%zu\n", seconds(t0, t1), best, svg.size());
  return 0;
}
