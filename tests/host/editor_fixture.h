// editor_fixture.h - an editor session whose command line writes into
// strings, with one drawing open.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "db_fixture.h"
#include "editor/session.h"
#include "support/text.h"

namespace fixture {

class EditorTest : public testing::Test {
 protected:
  EditorTest() : session_(out_, err_) {}

  /// Opens a drawing from DXF text (the default drawing when empty).
  brimlo::editor::Document* open(const std::string& dxf = {}, const std::string& name = "in.dxf") {
    std::wstring error;
    std::wstring path;
    if (!dxf.empty()) {
      dir_.write(name, dxf);
      path = dir_.file(name);
    }
    brimlo::editor::Document* doc = session_.open_document(path, error);
    EXPECT_NE(doc, nullptr) << brimlo::text::narrow(error);
    return doc;
  }

  /// Runs an input and gives what the command line printed meanwhile.
  std::string run(const std::wstring& input, bool expect_ok = true) {
    out_.str({});
    brimlo::editor::InputResult r = session_.run_input(input);
    EXPECT_EQ(r.ok, expect_ok) << brimlo::text::narrow(input) << ": " << brimlo::text::narrow(r.error);
    return out_.str();
  }

  std::ostringstream out_, err_;
  TempDir dir_;
  brimlo::editor::Session session_;
};

}  // namespace fixture
