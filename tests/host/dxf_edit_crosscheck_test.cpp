// Drawings edited through the database and saved are read back by an
// independent DXF reader (ezdxf), which must see the edits and audit clean.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "brimlo/brimlo_db.h"

namespace {

namespace fs = std::filesystem;

// Uses the interpreter path that ezdxf_report uses, so a yes here holds for the later runs. A
// failed import gives a non-zero exit status, on which the tests skip instead of failing.
bool have_ezdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

/// Runs a python snippet on a file and returns its output lines as key=value pairs.
std::map<std::string, std::string> ezdxf_report(const fs::path& file, const std::string& script) {
  // The script sits beside the drawing under the same stem, so edited.dxf gets edited.py, and it
  // goes when the temporary directory is removed.
  fs::path py = file;
  py.replace_extension(".py");
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before Python starts. The two lines put in front bind `doc`, which the snippets use without
  // opening the file themselves.
  std::ofstream(py) << "import ezdxf, sys\ndoc = ezdxf.readfile(sys.argv[1])\n" << script;
  // Errors join the same pipe, so a traceback ends up in the map and the tests can print it as
  // r["output"].
  std::string cmd = "/usr/bin/python3 " + py.string() + " " + file.string() + " 2>&1";
  std::map<std::string, std::string> out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    // Splits at the first '=' only, so a value may hold more of them. A key printed twice keeps
    // its last value, and lines without '=' gather under "output".
    auto eq = s.find('=');
    if (eq != std::string::npos) out[s.substr(0, eq)] = s.substr(eq + 1);
    else out["output"] += s + "\n";
  }
  pclose(p);
  return out;
}

// The process id keeps test programs that run side by side apart. Tests within one process share
// the path, one after the other. Each test declares this before its database, so the directory is
// removed after the database is destroyed.
struct TempDir {
  fs::path path = fs::temp_directory_path() / ("brimlo-xcheck-" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

// Adds a named layer and closes both record and table, so that the caller can open the layer again
// by its id. The checks are EXPECT because ASSERT can't be used in a function that returns a
// value.
BmDbObjectId add_layer(BmDbDatabase& db, const wchar_t* name) {
  BmDbLayerTable* table = nullptr;
  EXPECT_EQ(db.getSymbolTable(table, BmDb::kForWrite), Brim::eOk);
  auto* layer = new BmDbLayerTableRecord;
  EXPECT_EQ(layer->setName(name), Brim::eOk);
  BmDbObjectId id;
  EXPECT_EQ(table->add(id, layer), Brim::eOk);
  EXPECT_EQ(layer->close(), Brim::eOk);
  EXPECT_EQ(table->close(), Brim::eOk);
  return id;
}

TEST(DxfEditCrossCheck, NewLayersWithEveryPropertyReadBackByAnotherReader) {
  if (!have_ezdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  TempDir dir;
  BmDbDatabase db;
  BmDbObjectId wall = add_layer(db, L"Wall");
  BmDbObjectId glass = add_layer(db, L"Gl\u00e4ser");
  {
    BmDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(bmdbOpenObject(layer, wall, BmDb::kForWrite), Brim::eOk);
    BmCmColor red;
    red.setColorIndex(1);
    EXPECT_EQ(layer->setColor(red), Brim::eOk);
    EXPECT_EQ(layer->setLineWeight(BmDb::kLnWt050), Brim::eOk);
    EXPECT_EQ(layer->setIsLocked(true), Brim::eOk);
    EXPECT_EQ(layer->setPlotStyleName(L"Heavy"), Brim::eOk);
    EXPECT_EQ(layer->setDescription(L"Outer walls, 30 cm"), Brim::eOk);
    EXPECT_EQ(layer->close(), Brim::eOk);
    ASSERT_EQ(bmdbOpenObject(layer, glass, BmDb::kForWrite), Brim::eOk);
    BmCmColor teal;
    // A true colour instead of an index, so the two layers cover both ways of storing a colour.
    teal.setRGB(0, 128, 128);
    EXPECT_EQ(layer->setColor(teal), Brim::eOk);
    // The argument is an opacity from 0 to 255, while ezdxf reports transparency from 0 to 1: 1 -
    // 128/255 is 0.498, printed as 0.50.
    EXPECT_EQ(layer->setTransparency(BmCmTransparency(128)), Brim::eOk);
    EXPECT_EQ(layer->setIsOff(true), Brim::eOk);
    EXPECT_EQ(layer->close(), Brim::eOk);
  }
  fs::path file = dir.path / "edited.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Brim::eOk);

  // The layer stores its plot style as a handle, so the script searches the ACAD_PLOTSTYLENAME
  // dictionary for the entry with that handle and prints its key. If none matches, the [0] raises
  // and the lines after it are never printed, which leaves their keys empty in `r`.
  auto r = ezdxf_report(file, R"(
w = doc.layers.get('Wall'); g = doc.layers.get('Gl\u00e4ser')
print('wall.color=%d' % w.color); print('wall.lw=%d' % w.dxf.lineweight)
print('wall.locked=%s' % w.is_locked()); print('wall.description=%s' % w.description)
print('appids=%s' % ','.join(sorted(a.dxf.name for a in doc.appids)))
print('wall.plotstylename=%s' % [n for n, e in doc.rootdict['ACAD_PLOTSTYLENAME'].items() if e.dxf.handle == w.dxf.plotstyle_handle][0])
print('glass.rgb=%s' % (g.rgb,)); print('glass.off=%s' % g.is_off())
print('glass.transparency=%.2f' % g.transparency)
a = doc.audit(); print('audit.errors=%d' % len(a.errors))
)");
  EXPECT_EQ(r["wall.color"], "1") << r["output"];
  EXPECT_EQ(r["wall.lw"], "50");
  EXPECT_EQ(r["wall.locked"], "True");
  EXPECT_EQ(r["wall.description"], "Outer walls, 30 cm");
  // The description's application is registered under its own spelling.
  EXPECT_EQ(r["appids"], "ACAD,AcAecLayerStandard,AcCmTransparency");
  // The name went in as text and comes back by way of the handle, so this also proves that a
  // "Heavy" entry was saved in the dictionary.
  EXPECT_EQ(r["wall.plotstylename"], "Heavy");
  EXPECT_EQ(r["glass.rgb"], "(0, 128, 128)");
  EXPECT_EQ(r["glass.off"], "True");
  EXPECT_EQ(r["glass.transparency"], "0.50");
  EXPECT_EQ(r["audit.errors"], "0") << r["output"];
}

TEST(DxfEditCrossCheck, EntityEditsAndExtendedDataReadBackByAnotherReader) {
  if (!have_ezdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  TempDir dir;
  fs::path src = dir.path / "src.dxf";
  // An independent writer makes the fixture: a line, a polyline and a block reference with an attribute.
  std::ofstream(dir.path / "make.py") << R"(import ezdxf, sys
doc = ezdxf.new('R2018'); doc.layers.add('A'); doc.layers.add('B'); doc.layers.add('C')
msp = doc.modelspace()
msp.add_line((0, 0), (1, 1), dxfattribs={'layer': 'A', 'color': 3, 'linetype': 'Continuous'})
msp.add_polyline3d([(0, 0, 0), (1, 0, 0), (1, 1, 0)], dxfattribs={'layer': 'A'})
b = doc.blocks.new('BLK'); b.add_attdef('TAG', (0, 0))
ref = msp.add_blockref('BLK', (0, 0), dxfattribs={'layer': 'A'}); ref.add_attrib('TAG', 'v', (0, 0), dxfattribs={'layer': 'A'})
doc.saveas(sys.argv[1])
)";
  // The fixture is written by ezdxf and not by the library under test, so reading it doesn't
  // depend on the library's own writer. Without the file the rest has no meaning, hence ASSERT.
  ASSERT_EQ(std::system(("/usr/bin/python3 " + (dir.path / "make.py").string() + " " + src.string()).c_str()), 0);
  BmDbDatabase db(false);
  ASSERT_EQ(db.readDwgFile(src.wstring().c_str()), Brim::eOk);
  {
    // Extended data names its application in group 1001, and DXF expects that name in the APPID
    // table. MYAPP is therefore registered before the loop attaches data.
    BmDbRegAppTable* apps = nullptr;
    ASSERT_EQ(db.getSymbolTable(apps, BmDb::kForWrite), Brim::eOk);
    auto* app = new BmDbRegAppTableRecord;
    ASSERT_EQ(app->setName(L"MYAPP"), Brim::eOk);
    ASSERT_EQ(apps->add(app), Brim::eOk);
    EXPECT_EQ(app->close(), Brim::eOk);
    EXPECT_EQ(apps->close(), Brim::eOk);
  }
  BmDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(bmdbOpenObject(ms, db.modelSpaceId(), BmDb::kForRead), Brim::eOk);
  BmDbBlockTableRecordIterator* it = nullptr;
  ASSERT_EQ(ms->newIterator(it), Brim::eOk);
  // Visits the line, the polyline and the block reference. Vertices and attributes belong to their
  // parents and are not edited here directly.
  for (; !it->done(); it->step()) {
    BmDbEntity* e = nullptr;
    ASSERT_EQ(it->getEntity(e, BmDb::kForWrite), Brim::eOk);
    EXPECT_EQ(e->setLayer(L"b"), Brim::eOk);  // names match ignoring case
    // 256 means "by layer". The line starts with colour 3, so it shows that an explicit colour is
    // replaced.
    EXPECT_EQ(e->setColorIndex(256), Brim::eOk);
    EXPECT_EQ(e->setTransparency(BmCmTransparency(51)), Brim::eOk);
    if (e->isKindOf(BmDbBlockReference::desc())) {
      // Builds a linked list of three items: the application name, a string and a 32-bit integer.
      // The test releases the whole chain itself after setXData.
      resbuf* chain = bmutBuildStringRb(1001, L"MYAPP");
      chain->rbnext = bmutBuildStringRb(1000, L"r\u00e9f\u00e9rence");
      chain->rbnext->rbnext = bmutNewRb(1071);
      chain->rbnext->rbnext->resval.rlong = 123456;
      EXPECT_EQ(e->setXData(chain), Brim::eOk);
      bmutRelRb(chain);
    }
    EXPECT_EQ(e->close(), Brim::eOk);
  }
  delete it;
  EXPECT_EQ(ms->close(), Brim::eOk);
  fs::path out = dir.path / "out.dxf";
  ASSERT_EQ(db.saveAs(out.wstring().c_str()), Brim::eOk);

  auto r = ezdxf_report(out, R"(
msp = doc.modelspace()
for e in msp:
    print('%s.layer=%s' % (e.dxftype(), e.dxf.layer)); print('%s.color=%d' % (e.dxftype(), e.dxf.color))
    print('%s.transparency=%.2f' % (e.dxftype(), e.transparency))
    if e.dxftype() == 'POLYLINE': print('vertex.layers=%s' % sorted({v.dxf.layer for v in e.vertices}))
    if e.dxftype() == 'INSERT':
        print('attrib.layer=%s' % e.attribs[0].dxf.layer); print('xdata=%s' % ([(t.code, t.value) for t in e.get_xdata('MYAPP')],))
print('audit.errors=%d' % len(doc.audit().errors))
)");
  // The script puts the type in front of each key, which works because the fixture has just one
  // entity of each type.
  for (const char* type : {"LINE", "POLYLINE", "INSERT"}) {
    // The edit passed "b", yet the file must hold the layer's own spelling, "B".
    EXPECT_EQ(r[std::string(type) + ".layer"], "B") << type << "\n" << r["output"];
    EXPECT_EQ(r[std::string(type) + ".color"], "256") << type;
    // 1 - 51/255 is exactly 0.80.
    EXPECT_EQ(r[std::string(type) + ".transparency"], "0.80") << type;
  }
  // The script prints the set of layers over all vertices, so a single 'B' means that every vertex
  // followed its polyline.
  EXPECT_EQ(r["vertex.layers"], "['B']");
  EXPECT_EQ(r["attrib.layer"], "A");  // attributes are entities of their own
  EXPECT_EQ(r["xdata"], "[(1000, 'r\u00e9f\u00e9rence'), (1071, 123456)]");
  EXPECT_EQ(r["audit.errors"], "0") << r["output"];
}

}  // namespace

namespace {

TEST(DxfEditCrossCheck, DefaultDrawingOpensInOtherPrograms) {
  if (!have_ezdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  TempDir dir;
  BmDbDatabase db;
  fs::path file = dir.path / "new.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Brim::eOk);
  auto r = ezdxf_report(file, R"(
print('version=%s' % doc.dxfversion)
print('layer0=%s' % ('0' in doc.layers))
print('linetypes=%s' % sorted(l.dxf.name.upper() for l in doc.linetypes))
print('styles=%s' % [s.dxf.name for s in doc.styles])
print('layouts=%s' % doc.layout_names_in_taborder())
print('plotstyles=%s' % list(doc.rootdict['ACAD_PLOTSTYLENAME'].keys()))
print('audit.errors=%d' % len(doc.audit().errors))
)");
  // Checks what a database holds when nothing has been added to it. These lists are compared
  // whole, so an extra default record fails as well as a missing one.
  EXPECT_EQ(r["version"], "AC1032") << r["output"];
  EXPECT_EQ(r["layer0"], "True");
  // The script upper-cases and sorts the names, so neither their spelling nor their order in the
  // file matters here.
  EXPECT_EQ(r["linetypes"], "['BYBLOCK', 'BYLAYER', 'CONTINUOUS']");
  EXPECT_EQ(r["styles"], "['Standard']");
  EXPECT_EQ(r["layouts"], "['Model', 'Layout1']");
  EXPECT_EQ(r["plotstyles"], "['Normal']");
  EXPECT_EQ(r["audit.errors"], "0") << r["output"];

  // LibreCAD is optional. Without it the test ends as passed, not skipped, because the checks
  // above have already run.
  if (std::system("command -v librecad >/dev/null 2>&1") != 0) return;
  // Changing directory first makes the relative name new.dxf yield new.pdf in the temporary
  // directory. The offscreen platform needs no display, and a hang ends after 60 seconds with a
  // non-zero status, which fails the next check.
  std::string cmd = "cd " + dir.path.string() + " && QT_QPA_PLATFORM=offscreen timeout 60 librecad dxf2pdf new.dxf >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  // The existence check comes first because file_size throws on a missing file.
  EXPECT_TRUE(fs::exists(dir.path / "new.pdf") && fs::file_size(dir.path / "new.pdf") > 0);
}

}  // namespace
