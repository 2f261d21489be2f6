// text_detail.mjs - which texts of the drawing view are too small to read at the current zoom.
// Each text of the host's SVG carries the class tzK, its height in drawing units being under
// 2^(K-63); a rule hides the classes whose texts are all under two pixels high, so that the
// browser lays out and paints only texts one can read. Shared with the drawing benchmark.

export const kMinTextPixels = 2;

// The CSS rule for a view of pixelsPerUnit screen pixels per drawing unit; scope prefixes each class.
export function hiddenTextRule(pixelsPerUnit, scope = '') {
  if (!(pixelsPerUnit > 0) || !Number.isFinite(pixelsPerUnit)) return '';
  const classes = [];
  for (let k = 0; k < 128 && 2 ** (k - 63) * pixelsPerUnit < kMinTextPixels; ++k) classes.push(`${scope}.tz${k}`);
  return classes.length ? `${classes.join(',')}{display:none}` : '';
}
