// dash_rules.mjs - the dash patterns of a drawing at a zoom. The host's SVG names each pattern by a
// class (ltK) and lists them in drawing units on its root (data-dashes="1 .25|2 .5 0 .5"); lines
// keep one pixel wide at every zoom, so their dashes are given in pixels here. A pattern too small
// to see at the zoom draws solid, as CAD viewers do.

// Patterns whose whole length is under this many pixels draw solid.
export const kMinPatternPixels = 4;

export function parseDashes(text) {
  if (!text) return [];
  return String(text)
    .split('|')
    .map((pattern) => pattern.trim().split(/\s+/).map(Number).filter((n) => Number.isFinite(n) && n >= 0));
}

export function dashRules(patterns, pixelsPerUnit, prefix = '') {
  return patterns
    .map((pattern, i) => {
      const pixels = pattern.map((n) => n * pixelsPerUnit);
      const total = pixels.reduce((a, b) => a + b, 0);
      const value = total >= kMinPatternPixels && pixels.length >= 2 ? pixels.map((n) => +n.toFixed(2)).join(' ') : 'none';
      return `${prefix}.lt${i}{stroke-dasharray:${value}}`;
    })
    .join('');
}
