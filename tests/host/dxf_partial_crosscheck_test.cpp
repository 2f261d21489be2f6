// A drawing written by an independent DXF library (ezdxf), opened partially,
// edited and saved: ezdxf reads back every entity of every layout and block,
// in order, the edits on the loaded ones, and audits it clean.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"

namespace {

// Checks a partial open and save against an independent reader. One Python script makes the
// drawing, the test opens just the entities on layer "wall", recolours them and saves, and a
// second script lists every block of the input and of the output. The input's listing is patched
// for each recoloured entity and must then equal the output's, so a lost, reordered or altered
// entity shows as a difference in text.
bool have_ezdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

/// Runs a python script with arguments; its output, or "exit N" when it fails.
std::string run_python(const fixture::TempDir& dir, const std::string& script, const std::string& args) {
  // Each run overwrites check.py, so two scripts cannot run at once in the same directory. The
  // arguments reach the shell as they stand.
  dir.write("check.py", script);
  std::string cmd = "/usr/bin/python3 " + brimlo::text::narrow(dir.file("check.py")) + " " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "no python";
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  int status = pclose(p);
  // pclose gives a wait status, not the exit code: a script that exits with 1 usually adds "exit
  // 256". The output stays in front of it, so a traceback shows in the failed comparison.
  return status == 0 ? out : out + "exit " + std::to_string(status);
}

const char* kMake = R"(import ezdxf, sys
doc = ezdxf.new("R2018")
for name in ("Wall", "Door", "Note"):
    doc.layers.add(name)
doc.linetypes.add("DASHX", pattern=[0.5, 0.25, -0.25])
doc.styles.add("NOTES", font="arial.ttf")
chair = doc.blocks.new("CHAIR")
chair.add_line((0, 0), (1, 1), dxfattribs={"layer": "Door"})
chair.add_attdef("TAG", (0, 0))
msp = doc.modelspace()
for i in range(4):
    msp.add_line((i, 0), (i, 1), dxfattribs={"layer": "Wall"})
    msp.add_circle((i, 0), 1, dxfattribs={"layer": "Door", "linetype": "DASHX"})
    msp.add_text("t%d" % i, dxfattribs={"layer": "Note", "style": "NOTES"})
msp.add_blockref("CHAIR", (3, 3), dxfattribs={"layer": "Door"}).add_attrib("TAG", "v", (0, 0))
msp.add_polyline2d([(0, 0), (1, 1), (2, 0)], dxfattribs={"layer": "Door"})
for name in ("Layout1", "Second"):
    layout = doc.layouts.get(name) if name in doc.layouts else doc.layouts.new(name)
    layout.add_line((0, 0), (5, 5), dxfattribs={"layer": "Door"})
    layout.add_line((0, 0), (5, 6), dxfattribs={"layer": "Wall"})
doc.saveas(sys.argv[1])
)";

// Entities per layout and block as handles in order, with their colours.
const char* kList = R"(import ezdxf, sys
doc = ezdxf.readfile(sys.argv[1])
for block in doc.blocks:
    print(block.name, [(e.dxf.handle, e.dxf.layer, e.dxf.color) for e in block])
if sys.argv[2] == "audit":
    auditor = doc.audit()
    print("errors", len(auditor.errors))
)";

TEST(DxfPartialCrossCheck, EditedPartialDrawingReadsBackWithEveryEntity) {
  if (!have_ezdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  fixture::TempDir dir;
  std::string in = brimlo::text::narrow(dir.file("in.dxf")), out = brimlo::text::narrow(dir.file("out.dxf"));
  // The script prints nothing when it succeeds, and stderr is merged in, so any output at all is a
  // failure.
  ASSERT_EQ(run_python(dir, kMake, in), "");

  BmDbDatabase db(false);
  ASSERT_EQ(db.readDwgFilePartial(dir.file("in.dxf").c_str(), {L"wall"}), Brim::eOk);
  ASSERT_TRUE(db.isPartiallyOpened());
  std::string expected = run_python(dir, kList, in + " list");
  int recolored = 0;
  BmDbObjectId blockTableId = db.blockTableId();
  for (const wchar_t* space : {L"*Model_Space", L"*Paper_Space", L"*Paper_Space0"}) {
    for (const BmDbObjectId& id : fixture::entities(fixture::record(blockTableId, space))) {
      fixture::Open<BmDbEntity> e(id, BmDb::kForWrite);
      ASSERT_TRUE(e);
      ASSERT_EQ(e->layer(), L"Wall");
      ASSERT_EQ(e->setColorIndex(1), Brim::eOk);
      wchar_t handle[32];
      // This must match the text Python prints for the tuple: upper-case hex, and 256 for a colour
      // taken from the layer. The opening quote keeps handle 2F from matching inside 12F.
      std::swprintf(handle, 32, L"'%llX', 'Wall', 256)", static_cast<unsigned long long>(id.handle().value()));
      std::string before = brimlo::text::narrow(handle);
      std::size_t at = expected.find(before);
      ASSERT_NE(at, std::string::npos) << before;
      // Cuts the last four characters, "256)", and puts "1)" there, so `'2F', 'Wall', 256)`
      // becomes `'2F', 'Wall', 1)`.
      expected.replace(at, before.size(), before.substr(0, before.size() - 4) + "1)");
      ++recolored;
    }
  }
  EXPECT_EQ(recolored, 6);  // four in model space, one in each layout
  ASSERT_EQ(db.saveAs(dir.file("out.dxf").c_str()), Brim::eOk);
  EXPECT_EQ(run_python(dir, kList, out + " audit"), expected + "errors 0\n");
}

}  // namespace
