#!/usr/bin/python3
"""Benchmark peer of the drawing view: ezdxf draws model space as SVG.

    draw_peer.py IN.dxf OUT.svg

Reads the drawing with ezdxf and draws model space with its drawing add-on
(ezdxf.addons.drawing.Frontend), which resolves layers, colours, blocks and
geometry as the host's view does. Debian's ezdxf (0.18) has no SVG backend
of its own, so this file gives the Frontend a small one: one group per layer,
paths with Bezier curves as the add-on hands them over, filled polygons and
texts. Lines are drawn solid and hatches as outlines, as the host draws them.
Prints "read_s=... svg_s=... bytes=..."; svg_s is the drawing and the writing.
"""

import sys
import time
from collections import defaultdict

import ezdxf
from ezdxf.addons.drawing import Frontend, RenderContext
from ezdxf.addons.drawing.backend import Backend
from ezdxf.addons.drawing.config import Configuration, HatchPolicy, LinePolicy
from ezdxf.path import Command
from ezdxf.tools.fonts import FontMeasurements


class SvgBackend(Backend):
    def __init__(self):
        super().__init__()
        self.layers = defaultdict(list)
        self.min = [float("inf"), float("inf")]
        self.max = [float("-inf"), float("-inf")]

    def _add(self, properties, element):
        self.layers[properties.layer].append(element)

    def _extend(self, points):
        for p in points:
            if p.x < self.min[0]:
                self.min[0] = p.x
            if p.y < self.min[1]:
                self.min[1] = p.y
            if p.x > self.max[0]:
                self.max[0] = p.x
            if p.y > self.max[1]:
                self.max[1] = p.y

    def set_background(self, color):
        self.background = color

    def draw_point(self, pos, properties):
        self._extend((pos,))
        self._add(properties, '<path stroke="%s" d="M%.6g %.6gh0"/>' % (properties.color[:7], pos.x, pos.y))

    def draw_line(self, start, end, properties):
        self._extend((start, end))
        self._add(properties, '<path stroke="%s" d="M%.6g %.6gL%.6g %.6g"/>'
                  % (properties.color[:7], start.x, start.y, end.x, end.y))

    def draw_path(self, path, properties):
        if not len(path):
            return
        d = ["M%.6g %.6g" % (path.start.x, path.start.y)]
        points = [path.start]
        for cmd in path.commands():
            e = cmd.end
            points.append(e)
            if cmd.type == Command.LINE_TO:
                d.append("L%.6g %.6g" % (e.x, e.y))
            elif cmd.type == Command.MOVE_TO:
                d.append("M%.6g %.6g" % (e.x, e.y))
            elif cmd.type == Command.CURVE3_TO:
                d.append("Q%.6g %.6g %.6g %.6g" % (cmd.ctrl.x, cmd.ctrl.y, e.x, e.y))
            else:
                d.append("C%.6g %.6g %.6g %.6g %.6g %.6g"
                         % (cmd.ctrl1.x, cmd.ctrl1.y, cmd.ctrl2.x, cmd.ctrl2.y, e.x, e.y))
        self._extend(points)
        self._add(properties, '<path stroke="%s" d="%s"/>' % (properties.color[:7], "".join(d)))

    def draw_filled_polygon(self, points, properties):
        points = list(points)
        if len(points) < 3:
            return
        self._extend(points)
        self._add(properties, '<polygon fill="%s" points="%s"/>'
                  % (properties.color[:7], " ".join("%.6g %.6g" % (p.x, p.y) for p in points)))

    def draw_text(self, text, transform, properties, cap_height):
        origin = transform.transform((0, 0, 0))
        ux = transform.transform_direction((1, 0, 0))
        uy = transform.transform_direction((0, 1, 0))
        self._extend((origin,))
        self._add(properties, '<text fill="%s" transform="matrix(%.6g %.6g %.6g %.6g %.6g %.6g)" '
                  'font-size="1">%s</text>' % (properties.color[:7], ux.x, ux.y, -uy.x, -uy.y, origin.x, origin.y,
                                               text.replace("&", "&amp;").replace("<", "&lt;")))

    def get_font_measurements(self, cap_height, font=None):
        return FontMeasurements(baseline=0.0, cap_height=cap_height, x_height=cap_height * 0.5,
                                descender_height=cap_height * 0.2)

    def get_text_line_width(self, text, cap_height, font=None):
        return len(text) * cap_height * 0.6

    def clear(self):
        self.layers.clear()

    def document(self):
        if self.min[0] > self.max[0]:
            self.min, self.max = [0, 0], [100, 100]
        w, h = self.max[0] - self.min[0], self.max[1] - self.min[1]
        m = max(w, h, 1e-9) * 0.02
        out = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="%.6g %.6g %.6g %.6g">'
               % (self.min[0] - m, -(self.max[1] + m), w + 2 * m, h + 2 * m),
               '<style>*{vector-effect:non-scaling-stroke}</style><g transform="scale(1,-1)" fill="none">']
        for layer, elements in self.layers.items():
            out.append('<g data-layer="%s">' % layer.replace("&", "&amp;").replace('"', "&quot;"))
            out.extend(elements)
            out.append("</g>")
        out.append("</g></svg>\n")
        return "".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    t0 = time.perf_counter()
    doc = ezdxf.readfile(sys.argv[1])
    t1 = time.perf_counter()
    backend = SvgBackend()
    config = Configuration.defaults().with_changes(line_policy=LinePolicy.SOLID,
                                                   hatch_policy=HatchPolicy.SHOW_OUTLINE)
    Frontend(RenderContext(doc), backend, config).draw_layout(doc.modelspace(), finalize=True)
    svg = backend.document()
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(svg)
    t2 = time.perf_counter()
    print("read_s=%.4f svg_s=%.4f bytes=%d" % (t1 - t0, t2 - t1, len(svg.encode("utf-8"))))


if __name__ == "__main__":
    main()
