// line_style.h - how a drawing's file writes its lines, kept to write it back so.
#pragma once

namespace brimlo::db {

/// Group codes right-aligned to three columns (or not) and the line end the file used.
struct LineStyle {
  bool padded = true;
  bool crlf = false;
};

}  // namespace brimlo::db
