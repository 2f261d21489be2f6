#!/usr/bin/python3
"""Check that two DXF files hold the same content, as read by ezdxf.

Usage: compare.py A.dxf B.dxf

A is the original, B the file written from it. Compared: header variables,
classes, table records, blocks and their entities, layouts and objects.
Afterwards B is audited. Exit 0 when equal, 1 with a list of differences.
"""
import math
import numbers
import sys

import ezdxf
from ezdxf.filemanagement import dxf_file_info
from ezdxf.lldxf.tagger import ascii_tags_loader, tag_compiler
from ezdxf.lldxf.tagwriter import TagCollector

# Header variables a writer may legitimately change on every save.
SAVE_STAMPS = {"$HANDSEED", "$TDUPDATE", "$TDUUPDATE", "$TDINDWG", "$TDUSRTIMER"}
TABLES = ("appids", "linetypes", "styles", "layers", "dimstyles", "ucs",
          "views", "viewports", "block_records")
MISSING = "<missing>"


def equal(a, b):
    """a == b, false where the types cannot be compared (a role name and a vector)."""
    try:
        return a == b
    except TypeError:
        return False


def same(a, b):
    """Equality that tolerates float round-off and tuple/list/vector types."""
    if isinstance(a, (str, bytes)) or isinstance(b, (str, bytes)):
        return equal(a, b)
    if isinstance(a, numbers.Number) and isinstance(b, numbers.Number):
        if isinstance(a, numbers.Integral) and isinstance(b, numbers.Integral):
            return a == b
        return math.isclose(a, b, rel_tol=1e-12, abs_tol=1e-12)
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    try:
        la, lb = list(a), list(b)
    except TypeError:
        return equal(a, b)
    return len(la) == len(lb) and all(same(x, y) for x, y in zip(la, lb))


def is_handle_code(code):
    return code in (5, 105, 1005) or 320 <= code <= 369 or 390 <= code <= 399 \
        or 480 <= code <= 481


def raw_header(path, encoding):
    """Header variables as stored in the file.

    ezdxf rewrites some of them ($TDCREATE, zero GUIDs) while loading, so the
    loaded document cannot be used for this.
    """
    header, name, section = {}, None, None
    with open(path, encoding=encoding, errors="surrogateescape") as stream:
        for tag in tag_compiler(ascii_tags_loader(stream)):
            if tag.code == 0:
                if section == "HEADER":
                    break
                section = tag.value  # "SECTION", then its name
            elif tag.code == 2 and section == "SECTION":
                section = tag.value
            elif section == "HEADER":
                if tag.code == 9:
                    name = tag.value
                    header[name] = []
                elif name:
                    header[name].append((tag.code, tag.value))
    return header


class Side:
    """One loaded file.

    Entities ezdxf invents while loading (e.g. table heads of an R12 file)
    get handles from $HANDSEED on; they are named "<new N>" (N: distance to
    $HANDSEED) so that they do not differ merely because the two files have
    a different $HANDSEED.
    """

    def __init__(self, path, original=None):
        self.path = path
        info = dxf_file_info(path)
        self.header = raw_header(path, info.encoding)
        self.doc = ezdxf.readfile(path)
        self.seed = int(info.handseed or "0", 16)
        # Upgrading an old release makes objects the source lacks (table heads,
        # block records, layouts, dictionaries): with the source's own handles
        # given, every other handle is named by the object's role.
        self.original = original
        self.roles = self.role_names() if original is not None else {}

    def role_names(self):
        doc, roles = self.doc, {}
        for name in TABLES:
            roles[getattr(doc.tables, name).head.dxf.handle] = "head:" + name
        for record in doc.block_records:
            roles[record.dxf.handle] = "block record:" + record.dxf.name.upper()
        for block in doc.blocks:
            roles[block.block.dxf.handle] = "block:" + block.name.upper()
            roles[block.endblk.dxf.handle] = "endblk:" + block.name.upper()

        def walk(d, path):
            roles[d.dxf.handle] = "object:" + path
            for key, value in d.items():
                if not hasattr(value, "dxf"):
                    continue
                if value.dxftype() in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
                    walk(value, path + "/" + key)
                else:
                    roles[value.dxf.handle] = "object:" + path + "/" + key
        walk(doc.rootdict, "")
        for e in doc.entitydb.values():
            if e.dxftype() == "SEQEND" and e.dxf.handle not in self.original:
                roles[e.dxf.handle] = "seqend:" + str(e.dxf.get("owner"))
        return roles

    def norm(self, value):
        """Rename invented handles in a handle value or a list of them."""
        if isinstance(value, str):
            if self.original is not None:
                if value.upper() in self.original or value == "0" or not all(c in "0123456789ABCDEFabcdef" for c in value):
                    return value
                return self.roles.get(value, f"<unmatched {value}>")
            try:
                offset = int(value, 16) - self.seed
            except ValueError:
                return value
            return f"<new {offset}>" if offset >= 0 else value
        if isinstance(value, (list, tuple)):
            return [self.norm(v) for v in value]
        return value

    def norm_tags(self, tags):
        return [(t.code, self.norm(t.value) if is_handle_code(t.code) else t.value)
                for t in tags]

    def handle(self, entity):
        return self.norm(entity.dxf.handle)

    def label(self, entity):
        name = entity.dxf.get("name") if entity.dxf.hasattr("name") else None
        text = f"{entity.dxftype()} #{self.handle(entity)}"
        return f"{text} '{name}'" if name else text

    def state(self, e):
        """Content of entity e apart from sub-entities, as {aspect: {key: value}}."""
        defs = e.DXFATTRIBS
        state = {
            "attribute": {k: self.norm(v) if is_handle_code(defs.get(k).code) else v
                          for k, v in e.dxfattribs().items()},
            "xdata": {k: self.norm_tags(v) for k, v in e.xdata.data.items()}
            if e.xdata else {},
            "app data": {k: self.norm_tags(v) for k, v in e.appdata.data.items()}
            if e.appdata else {},
            "reactors": {"handles": self.norm(e.reactors.get() if e.reactors else [])},
            "extension dict": {"handle": self.norm(e.extension_dict.handle)
                               if e.extension_dict else None},
        }
        if e.dxftype() == "VIEWPORT":
            state["viewport"] = {"frozen layers": e.frozen_layers}
        elif e.dxftype() in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
            state["entry"] = {k: self.norm(v.dxf.handle if hasattr(v, "dxf") else v)
                              for k, v in e.items()}
        return state

    def tags(self, e, dxfversion):
        """All tags ezdxf writes for e (covers points, paths, XRECORD data...)."""
        writer = TagCollector(dxfversion=dxfversion)
        try:
            e.export_dxf(writer)
        except ezdxf.DXFError as error:  # e.g. BLOCK_RECORD of an R12 file
            return [("not exportable", type(error).__name__)]
        return self.norm_tags(writer.tags)


def diff_mapping(where, a, b, out):
    for key in list(a) + [k for k in b if k not in a]:
        va, vb = a.get(key, MISSING), b.get(key, MISSING)
        if not same(va, vb):
            out.append(f"{where}: {key}: {va!r} != {vb!r}")


class Comparison:
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.version = a.doc.dxfversion
        self.out = []

    def entity(self, where, x, y):
        """Compare entity x of A with entity y of B."""
        out, start = self.out, len(self.out)
        if x.dxftype() != y.dxftype():
            out.append(f"{where}: type {x.dxftype()} != {y.dxftype()}")
            return
        if self.a.original is not None and x.dxf.handle.upper() not in self.a.original:
            return  # made by the upgrade, here and by the reader of A alike: only its presence counts
        sx, sy = self.a.state(x), self.b.state(y)
        for aspect in sx:
            diff_mapping(f"{where}: {aspect}", sx[aspect], sy[aspect], out)
        subs = {"INSERT": "attribs", "POLYLINE": "vertices"}.get(x.dxftype())
        if subs:
            lx, ly = list(getattr(x, subs)), list(getattr(y, subs))
            if len(lx) != len(ly):
                out.append(f"{where}: {len(lx)} {subs} != {len(ly)}")
            for i, (u, v) in enumerate(zip(lx, ly)):
                self.entity(f"{where} / {subs}[{i}] {self.a.label(u)}", u, v)
        if len(out) > start:
            return
        tx, ty = self.a.tags(x, self.version), self.b.tags(y, self.version)
        for i, (u, v) in enumerate(zip(tx, ty)):
            if not same(u, v):
                out.append(f"{where}: tag {i}: {u!r} != {v!r}")
                return
        if len(tx) != len(ty):
            out.append(f"{where}: {len(tx)} tags != {len(ty)}")

    def entities(self, where, xs, ys):
        """Compare two ordered entity sequences, matched by handle."""
        mx = {self.a.handle(e): e for e in xs}
        my = {self.b.handle(e): e for e in ys}
        for h, e in mx.items():
            if h in my:
                self.entity(f"{where}: {self.a.label(e)}", e, my[h])
            else:
                self.out.append(f"{where}: missing {self.a.label(e)}")
        self.out.extend(f"{where}: extra {self.b.label(e)}"
                        for h, e in my.items() if h not in mx)
        if self.a.original is None and [h for h in mx if h in my] != [h for h in my if h in mx]:
            self.out.append(f"{where}: entity order differs")

    def header(self):
        skip = set(SAVE_STAMPS)
        if self.version < self.b.doc.dxfversion:
            skip.add("$ACADVER")
        ha = {k: v for k, v in self.a.header.items() if k not in skip}
        hb = {k: v for k, v in self.b.header.items() if k not in skip}
        if self.a.original is not None:
            hb = {k: v for k, v in hb.items() if k in ha}
        diff_mapping("header", ha, hb, self.out)

    def classes(self):
        ca = {c.dxf.name: c.dxfattribs() for c in self.a.doc.classes}
        cb = {c.dxf.name: c.dxfattribs() for c in self.b.doc.classes}
        diff_mapping("classes", ca, cb, self.out)

    def tables(self):
        for name in TABLES:
            ta = getattr(self.a.doc.tables, name)
            tb = getattr(self.b.doc.tables, name)
            self.entity(f"table {name}: head", ta.head, tb.head)
            self.entities(f"table {name}", list(ta), list(tb))

    def blocks(self):
        ba, bb = self.a.doc.blocks, self.b.doc.blocks
        names_a = [blk.name for blk in ba]
        names_b = [blk.name for blk in bb]
        self.out.extend(f"block '{n}': missing" for n in names_a if n not in names_b)
        self.out.extend(f"block '{n}': extra" for n in names_b if n not in names_a)
        for name in names_a:
            if name in names_b:
                la, lb = ba.get(name), bb.get(name)
                where = f"block '{name}'"
                self.entity(f"{where}: BLOCK", la.block, lb.block)
                self.entity(f"{where}: ENDBLK", la.endblk, lb.endblk)
                self.entities(where, list(la), list(lb))

    def layouts(self):
        la, lb = self.a.doc.layouts, self.b.doc.layouts
        na, nb = la.names_in_taborder(), lb.names_in_taborder()
        if na != nb:
            self.out.append(f"layouts: {na} != {nb}")
        for name in (n for n in na if n in nb):
            states = [{
                "block record": side.norm(lay.layout_key),
                "viewports": [side.norm(vp.dxf.handle)
                              for vp in lay.query("VIEWPORT")]}
                for side, lay in ((self.a, la.get(name)), (self.b, lb.get(name)))]
            diff_mapping(f"layout '{name}'", states[0], states[1], self.out)

    def objects(self):
        self.entities("objects", list(self.a.doc.objects), list(self.b.doc.objects))

    def run(self):
        for step in (self.header, self.classes, self.tables, self.blocks,
                     self.layouts, self.objects):
            step()
        auditor = self.b.doc.audit()  # after comparing: the auditor repairs
        self.out.extend(f"audit of {self.b.path}: {e.message}" for e in auditor.errors)
        return self.out


def file_handles(path, encoding):
    """Handles that objects of a file carry in its text (not header values)."""
    handles, section = set(), None
    with open(path, encoding=encoding, errors="surrogateescape") as stream:
        for tag in tag_compiler(ascii_tags_loader(stream)):
            if tag.code == 2 and section == "SECTION":
                section = tag.value
            elif tag.code == 0:
                section = "SECTION" if tag.value == "SECTION" else (None if tag.value == "ENDSEC" else section)
            elif tag.code in (5, 105) and section != "HEADER":
                handles.add(str(tag.value).upper())
    return handles


def compare_files(path_a, path_b):
    """Return the list of differences between two DXF files (empty: equal)."""
    info = dxf_file_info(path_a)
    original = file_handles(path_a, info.encoding) if info.version < "AC1015" else None
    sides = []
    for path in (path_a, path_b):
        try:
            sides.append(Side(path, original))
        except (IOError, ezdxf.DXFError) as error:
            return [f"cannot read {path}: {error}"]
    return Comparison(*sides).run()


def main(argv):
    if len(argv) != 3:
        print("usage: compare.py A.dxf B.dxf", file=sys.stderr)
        return 2
    diffs = compare_files(argv[1], argv[2])
    for line in diffs:
        print(line)
    if diffs:
        print(f"{len(diffs)} difference(s) between {argv[1]} and {argv[2]}")
        return 1
    print(f"equal: {argv[1]} {argv[2]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
